// Projects as the editor opens them: the pictures of a plain text project
// are found beside it whichever way it is opened, and a notice tells which
// lines an opening left out.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "MainWindowFixture.h"
#include "document/Describe.h"
#include "document/Project.h"
#include "document/Recovery.h"
#include "editor/Recovery.h"

namespace vesk {
namespace {

struct OpenProjectTest : MainWindowTest {
    QString project;      // proj/banner.vsk, whose "load pic.png" names the picture beside it
    std::string picture;  // that picture's absolute path

    void SetUp() override {
        MainWindowTest::SetUp();
        QDir(dir.path()).mkpath(QStringLiteral("proj"));
        picture = QFileInfo(MakePng(QStringLiteral("proj/pic.png"), 40, 30)).canonicalFilePath().toStdString();
        project = Write(QStringLiteral("proj/banner.vsk"), "canvas 0 0 100 60\nload pic.png\nmove 5 5\n");
    }
    QString Write(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    void Restart(const QString& argument = {}) {
        TearDown();
        window.reset();
        Open(argument);
    }
    // Leaves `copy` as an editor of the project that died would, and starts
    // again, answering Yes to the offer.
    void RecoverAtTheNextStart(const std::vector<uint8_t>& copy) {
        {
            RecoveryStore dead(RecoveryFolder().toStdString());
            std::string error;
            ASSERT_TRUE(dead.Write(copy, project.toStdString(), error)) << error;
        }
        prompts.Answers = {Answer::Yes};
        Restart();
        ASSERT_EQ(prompts.Confirmations.size(), 1);
    }
    void ExpectThePicture() {
        ASSERT_EQ(Doc().ElementCount, 1);
        const TElement& e = Doc().Elements[0];
        EXPECT_EQ(e.Kind, kPicture);
        EXPECT_EQ((TPoint{e.Width, e.Height}), (TPoint{40, 30}));
        EXPECT_EQ((TPoint{e.Left, e.Top}), (TPoint{5, 5}));
        // Saved, the project names the file that was read.
        std::vector<std::string> lines;
        DescribeDocument(Doc(), lines);
        EXPECT_EQ(lines.at(1), "load " + picture);
    }
};

TEST_F(OpenProjectTest, APlainTextProjectFindsItsPicturesBesideItHoweverItIsOpened) {
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"the command line", [&] { Restart(project); }},
        {"Existing Project",
         [&] {
             prompts.Files = {project};
             Trigger("ActionExisting");
         }},
        {"a drop", [&] { window->FormDropFiles({project}); }},
        {"Revert",
         [&] {
             Doc().ProjectFileName = project.toStdString();
             Trigger("ActionRevert");
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        Restart();
        w.open();
        ExpectThePicture();
        EXPECT_EQ(window->windowTitle(), "Project \"banner.vsk\"");
    }
    EXPECT_TRUE(prompts.Asked.isEmpty());
    EXPECT_TRUE(prompts.Notices.isEmpty());  // nothing was left out
}

TEST_F(OpenProjectTest, RecoveredWorkOfAPlainTextProjectKeepsItsPictures) {
    prompts.Files = {project};
    Trigger("ActionExisting");
    // The copy an editor that died while editing this project leaves behind.
    const std::vector<uint8_t> copy = EncodePackage(
        SnapshotForPackage(Doc()), [&](const PackagePicture& p) { return PicturePayload(window->Codec, p); });
    RecoverAtTheNextStart(copy);
    ExpectThePicture();
    Trigger("ActionRevert");  // the project's own file again
    ExpectThePicture();
}

TEST_F(OpenProjectTest, ANoticeTellsWhatTheOpeningLeftOut) {
    Write(QStringLiteral("proj/bad.png"), "not a picture");
    const QString left =
        Write(QStringLiteral("proj/left.vsk"),
              "canvas 0 0 100 60\nload gone.png\nmove 1 1\ntext a\nmove 2 2\ntext b\nmove 3 3\ntext c\n"
              "load pic.png\nmove 5 5\nload bad.png\n");
    prompts.Files = {left};
    Trigger("ActionExisting");
    ExpectThePicture();  // what was not left out opened
    ASSERT_EQ(prompts.Notices.size(), 1);
    const QString notice = prompts.Notices[0];
    EXPECT_TRUE(
        notice.startsWith("Opening \"left.vsk\" left out 8 lines:\n"
                          "line 2: \"load gone.png\" left out: there is no picture file"))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains("\nline 6: \"text b\" left out: follows line 2, whose picture is missing\n"));
    EXPECT_FALSE(notice.contains("line 7:"));  // the first few only
    EXPECT_TRUE(notice.endsWith("\nand 3 more.")) << notice.toStdString();
    EXPECT_TRUE(prompts.Asked.isEmpty()) << prompts.Asked.join('|').toStdString();  // a notice asks nothing

    // Every way of opening tells again; an opening that leaves nothing out says nothing.
    Trigger("ActionRevert");
    window->FormDropFiles({left});
    Restart(left);
    EXPECT_EQ(prompts.Notices.size(), 4);
    EXPECT_EQ(prompts.Notices.last(), notice);
    window->FormDropFiles({project});
    EXPECT_EQ(prompts.Notices.size(), 4);

    // A replay that stops says where, after the lines it left out.
    prompts.Files = {
        Write(QStringLiteral("proj/stops.vsk"), "canvas 0 0 100 60\nload gone.png\nload pic.png\nmove 5\n")};
    Trigger("ActionExisting");
    ASSERT_EQ(prompts.Notices.size(), 5);
    EXPECT_TRUE(prompts.Notices.last().endsWith(
        "left out 1 line:\nline 2: \"load gone.png\" left out: there is no picture file \"" +
        QFileInfo(project).path() +
        "/gone.png\"\nline 4: the opening stops at this line; the lines after it are left out"))
        << prompts.Notices.last().toStdString();
}

TEST_F(OpenProjectTest, RecoveredWorkTellsWhatItsOpeningLeftOut) {
    PackageSnapshot snapshot;
    snapshot.Lines = {"canvas 0 0 100 60", "load /nonexistent/gone.png"};
    snapshot.Pictures.resize(1);
    const std::vector<uint8_t> copy = EncodePackage(snapshot, [](const PackagePicture&) {
        return std::vector<uint8_t>{'j', 'u', 'n', 'k'};
    });
    RecoverAtTheNextStart(copy);
    ASSERT_EQ(prompts.Notices.size(), 1);
    EXPECT_EQ(prompts.Notices[0],
              "Opening the recovered work of \"banner.vsk\" left out 1 line:\n"
              "line 2: \"load /nonexistent/gone.png\" left out: the picture could not be read");
}

TEST_F(OpenProjectTest, ANoticeOnTheScreenLetsTheWindowGoOn) {
    QtPrompts screen;
    // A notice that waited for an answer would be closed by this, unseen.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    screen.Notice(window.get(), QStringLiteral("left out"));
    QMessageBox* shown = nullptr;
    for (QMessageBox* box : window->findChildren<QMessageBox*>())
        if (box->text() == QStringLiteral("left out")) shown = box;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
    shown->close();
}

TEST_F(OpenProjectTest, AProjectsFontComesWithItsPackageAndAMissingOneIsInTheNotice) {
    ASSERT_TRUE(
        QFile::copy("/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf", dir.filePath("brand.otf")))
        << "fonts-league-spartan is needed";
    const QString plain = Write(QStringLiteral("card.vsk"), "canvas 0 0 100 60\nfont brand.otf\ntext a\n");
    prompts.Files = {plain};
    Trigger("ActionExisting");
    EXPECT_TRUE(prompts.Notices.isEmpty());
    EXPECT_EQ(ProjectFamilies(Doc()), (std::vector<std::string>{"League Spartan"}));
    prompts.Files = {dir.filePath("card.vesk")};
    Trigger("ActionSaveAs");
    ASSERT_TRUE(QFile::remove(dir.filePath("brand.otf")));

    Trigger("ActionRevert");  // the package: its font block stands in for the file
    EXPECT_TRUE(prompts.Notices.isEmpty()) << prompts.Notices.join('|').toStdString();
    EXPECT_EQ(ProjectFamilies(Doc()), (std::vector<std::string>{"League Spartan"}));
    prompts.Files = {plain};
    Trigger("ActionExisting");  // the plain text project has nothing to fall back on
    ASSERT_EQ(prompts.Notices.size(), 1);
    EXPECT_TRUE(prompts.Notices[0].contains("line 2: \"font brand.otf\" left out: there is no font file"))
        << prompts.Notices[0].toStdString();
    EXPECT_TRUE(Doc().Fonts.empty());
    EXPECT_EQ(Doc().ElementCount, 1);
}

}  // namespace
}  // namespace vesk
