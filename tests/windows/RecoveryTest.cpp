// Recovery copies in the real window: written while there are unsaved
// changes, removed by Save, New and closing, and offered at the next start
// after the editor was killed with SIGKILL.
#include <signal.h>
#include <sys/wait.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include "MainWindowFixture.h"
#include "document/Describe.h"
#include "editor/Recovery.h"

namespace vesk {

namespace {

QStringList CopiesIn(const QString& folder) { return QDir(folder).entryList({QStringLiteral("*.vesk")}, QDir::Files); }

QStringList Description(const Document& doc) {
    std::vector<std::string> lines;
    DescribeDocument(doc, lines);
    QStringList out;
    for (const std::string& line : lines) out << QString::fromStdString(line);
    return out;
}

// Lets the window's timer and the writer thread do their work.
void WriteCopyNow(TMainForm& window) {
    window.Recovery()->Check();
    window.Recovery()->Writer().WaitIdle();
}

}  // namespace

struct RecoveryWindowTest : MainWindowTest {
    QString Folder() { return RecoveryFolder(); }
};

TEST_F(RecoveryWindowTest, ACopyFollowsUnsavedWorkAndGoesWithSaveNewAndClose) {
    EXPECT_TRUE(Folder().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));  // tests never touch the user's
    WriteCopyNow(*window);
    EXPECT_TRUE(CopiesIn(Folder()).isEmpty());  // nothing unsaved, nothing written

    window->FormDropFiles({MakePng("drop.png")});
    WriteCopyNow(*window);
    ASSERT_EQ(CopiesIn(Folder()).size(), 1);
    const QString copy = Folder() + "/" + CopiesIn(Folder()).first();
    auto contents = [&] {
        QFile f(copy);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray first = contents();
    ASSERT_FALSE(first.isEmpty());

    // An edit without a history line is kept too (compared by content: a
    // quick rewrite can keep the file's time).
    window->FormKeyDown(Qt::Key_Right, Qt::NoModifier);
    WriteCopyNow(*window);
    EXPECT_NE(contents(), first);

    prompts.Files = {dir.filePath("saved")};
    Trigger("ActionSaveProject");
    window->Recovery()->Writer().WaitIdle();
    EXPECT_TRUE(CopiesIn(Folder()).isEmpty());

    Run({"text again"});
    WriteCopyNow(*window);
    EXPECT_EQ(CopiesIn(Folder()).size(), 1);
    prompts.Answers = {Answer::No, Answer::Yes};  // not saved, then removed
    Trigger("ActionNewProject");
    ASSERT_EQ(Doc().ElementCount, 0);
    window->Recovery()->Writer().WaitIdle();
    EXPECT_TRUE(CopiesIn(Folder()).isEmpty());

    Run({"text once more"});
    WriteCopyNow(*window);
    prompts.Answers = {Answer::No};  // closing without saving gives the work up
    EXPECT_TRUE(window->close());
    window->Recovery()->Writer().WaitIdle();
    EXPECT_TRUE(CopiesIn(Folder()).isEmpty());
}

TEST_F(RecoveryWindowTest, TwoEditorsKeepTheirOwnCopies) {
    Run({"text one"});
    WriteCopyNow(*window);
    ScriptedPrompts otherPrompts;
    TMainForm other(otherPrompts, dir.filePath("bin/vesk-editor"));
    other.show();
    QApplication::processEvents();
    EXPECT_TRUE(otherPrompts.Confirmations.isEmpty());  // the first editor is running: nothing to offer
    RunCommand(other.Doc, "text two");
    WriteCopyNow(other);
    EXPECT_EQ(CopiesIn(Folder()).size(), 2);
    other.Doc.MarkSaved();
    other.close();
    other.Recovery()->Writer().WaitIdle();
    EXPECT_EQ(CopiesIn(Folder()).size(), 1);  // only its own went
}

// The editor in a process of its own: opens the window, saves a project,
// edits on, reports its description and keeps running until it is killed.
TEST_F(RecoveryWindowTest, ChildEditsUntilKilled) {
    const QString out = qEnvironmentVariable("VESK_RECOVERY_CHILD_OUT");
    if (out.isEmpty()) GTEST_SKIP() << "runs only as the child of KilledEditorLosesNothingOlderThanItsInterval";
    window->FormDropFiles({QDir(out).filePath("picture.png")});
    prompts.Files = {QDir(out).filePath("poster")};
    Trigger("ActionSaveProject");
    // Unsaved work: a new element, a picture moved with the keys, a shadow.
    Run({"text unsaved work", "shadow 4 4 2 0", "select 0"});
    window->FormKeyDown(Qt::Key_Down, Qt::ShiftModifier);
    QSaveFile report(QDir(out).filePath("expected.txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(Description(Doc()).join('\n').toUtf8());
    ASSERT_TRUE(report.commit());
    QElapsedTimer alive;
    alive.start();
    while (alive.elapsed() < 60000) QTest::qWait(50);  // the parent ends this with SIGKILL
    FAIL() << "the editor was not killed";
}

TEST_F(RecoveryWindowTest, KilledEditorLosesNothingOlderThanItsInterval) {
    const QString out = dir.filePath("child");
    QDir().mkpath(out);
    QImage(60, 40, QImage::Format_RGB32).save(QDir(out).filePath("picture.png"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VESK_RECOVERY_CHILD_OUT", out);
    env.insert("VESK_TEST_KEEP_DATA_HOME", "1");  // the child writes to this test's data folder
    env.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
    env.insert("VESK_RECOVERY_INTERVAL_MS", "200");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RecoveryWindowTest.ChildEditsUntilKilled"});
    ASSERT_TRUE(child.waitForStarted());

    // Once the edits are made, the copy must follow within the interval
    // (plus the write); then the editor dies without any chance to clean up.
    const QString expectedPath = QDir(out).filePath("expected.txt");
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(expectedPath) && clock.elapsed() < 30000) QTest::qWait(20);
    ASSERT_TRUE(QFile::exists(expectedPath)) << child.readAllStandardOutput().toStdString();
    const QDateTime edited = QFileInfo(expectedPath).lastModified();
    auto fresh = [&] {
        const QStringList copies = CopiesIn(Folder());
        return copies.size() == 1 && QFileInfo(Folder() + "/" + copies.first()).lastModified() >= edited;
    };
    clock.restart();
    while (!fresh() && clock.elapsed() < 10000) QTest::qWait(20);
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_TRUE(fresh()) << "no recovery copy within 10 s of the last edit";
    QFile::remove(QDir(out).filePath("picture.png"));  // the picture must come from the copy

    QFile expectedFile(expectedPath);
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(expectedFile.readAll()).split('\n');

    // The next start asks, and Yes brings the work back unsaved under the project's name.
    TearDown();
    window.reset();
    prompts.Answers = {Answer::Yes};
    Open();
    ASSERT_EQ(prompts.Confirmations.size(), 1);
    EXPECT_TRUE(prompts.Confirmations[0].Text.startsWith("Recover unsaved work of \"poster\" from "))
        << prompts.Confirmations[0].Text.toStdString();
    EXPECT_EQ(Description(Doc()), expected);
    EXPECT_TRUE(Doc().Changed());
    EXPECT_EQ(Doc().ProjectFileName, QDir(out).filePath("poster.vesk").toStdString());
    EXPECT_EQ(window->windowTitle(), "Project \"poster\"");

    // Save writes it to the original file, and the copy is gone.
    Trigger("ActionSaveProject");
    window->Recovery()->Writer().WaitIdle();
    EXPECT_TRUE(CopiesIn(Folder()).isEmpty());
    ScriptedPrompts again;
    TMainForm reopened(again, dir.filePath("bin/vesk-editor"), QDir(out).filePath("poster.vesk"));
    reopened.show();
    QApplication::processEvents();
    EXPECT_TRUE(again.Confirmations.isEmpty());
    EXPECT_EQ(Description(reopened.Doc), expected);
}

TEST_F(RecoveryWindowTest, NoDeletesTheLeftCopyAndADamagedOneIsSetAside) {
    auto leave = [&](const std::vector<uint8_t>& bytes) {
        RecoveryStore dead(Folder().toStdString());
        std::string error;
        ASSERT_TRUE(dead.Write(bytes, "", error)) << error;
    };
    const std::vector<uint8_t> junk = {'n', 'o', ' ', 'p', 'a', 'c', 'k', 'a', 'g', 'e'};
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        leave(junk);
        TearDown();
        window.reset();
        prompts.Answers = {answer};
        prompts.Asked.clear();
        Open();
        EXPECT_TRUE(prompts.Confirmations.last().Text.contains("an unnamed project"));
        EXPECT_TRUE(CopiesIn(Folder()).isEmpty());
        EXPECT_EQ(Doc().ElementCount, 0);
    }
    // The damaged one was reported (as the opening says why) and kept aside.
    EXPECT_TRUE(prompts.Asked.last().contains(".damaged")) << prompts.Asked.join(" | ").toStdString();
    EXPECT_EQ(QDir(Folder()).entryList({"*.damaged"}).size(), 1);
}

}  // namespace vesk
