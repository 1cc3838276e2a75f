// A long save keeps the window's events flowing and shows its progress; a
// short one shows nothing; the user's input during a save is refused, not
// kept for what follows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "document/Commands.h"
#include "editor/MainUnit.h"
#include "editor/SaveProgress.h"
#include "prompts/Prompts.h"

namespace vesk {
namespace {

TEST(SaveProgress, ALongSaveKeepsTheWindowServedAndShowsProgress) {
    QWidget window;
    window.show();
    int ticks = 0;
    bool shownDuringTheSave = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        const auto* progress = window.findChild<QProgressDialog*>();
        shownDuringTheSave = shownDuringTheSave || (progress && progress->isVisible());
        window.close();  // held until the save is done
    });
    timer.start(20);
    bool ran = false;
    RunSaveKeepingWindowPainted(&window, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_GE(ticks, 10);  // events were handled while the save ran
    EXPECT_TRUE(shownDuringTheSave);
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);  // gone with the save
    EXPECT_TRUE(window.isVisible());
    timer.stop();

    shownDuringTheSave = false;
    RunSaveKeepingWindowPainted(&window, [] {});
    EXPECT_FALSE(shownDuringTheSave);
}

// Keys typed during a save would otherwise reach the window, or wait and
// land on the message the save ends with.
TEST(SaveProgress, InputDuringASaveIsRefusedAndTakenAgainAfterIt) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    field->setFocus();
    std::atomic<bool> typed{false};
    QTimer::singleShot(0, [&] {  // runs in the save's event loop
        QTest::keyClicks(field, "lost");
        QTest::mouseDClick(field, Qt::LeftButton);
        typed = true;
    });
    RunSaveKeepingWindowPainted(&window, [&] {
        while (!typed) std::this_thread::yield();
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), "");
    QTest::keyClicks(field, "kept");
    EXPECT_EQ(field->text(), "kept");
}

// Counts the events of one kind that reach an object.
struct EventCount : QObject {
    EventCount(QObject* target, QEvent::Type type) : type_(type) { target->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type_;
        return false;
    }
    int count = 0;

private:
    QEvent::Type type_;
};

// What the window was like when it told the user why a save failed.
struct ErrorMoment : ScriptedPrompts {
    QWidget* window = nullptr;
    bool progressGone = false, inputTaken = false, messagePainted = false;

    void Error(QWidget* parent, const QString& text) override {
        ScriptedPrompts::Error(parent, text);
        progressGone = !window->findChild<QProgressDialog*>() && !QApplication::activeModalWidget();
        EventCount keys(window, QEvent::KeyPress);
        QTest::keyClick(window, Qt::Key_F24);
        inputTaken = keys.count == 1;
        // The message as the editor shows it, without waiting for a click.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Vesk Editor"), text, QMessageBox::Ok, parent);
        EventCount paints(&box, QEvent::Paint);
        box.show();
        messagePainted = QTest::qWaitFor([&] { return paints.count > 0; });
    }
};

TEST(SaveProgress, AFailedSaveTellsWhyOnceTheWindowIsItsOwnAgain) {
    ErrorMoment prompts;
    QTemporaryDir dir;
    TMainForm window(prompts, dir.filePath("bin/vesk-editor"), QString());
    prompts.window = &window;
    window.show();
    RunCommand(window.Doc, "text hello");
    window.Doc.ProjectFileName = "/dev/full/p.vesk";  // a file below a device: the save fails
    window.Action("ActionSaveProject")->trigger();
    ASSERT_EQ(prompts.Asked.size(), 1);
    EXPECT_TRUE(prompts.Asked[0].startsWith("Cannot save the project: ")) << prompts.Asked[0].toStdString();
    EXPECT_TRUE(prompts.Asked[0].contains("Not a directory")) << prompts.Asked[0].toStdString();
    EXPECT_TRUE(prompts.progressGone);
    EXPECT_TRUE(prompts.inputTaken);
    EXPECT_TRUE(prompts.messagePainted);
    window.Doc.MarkSaved();
}

}  // namespace
}  // namespace vesk
