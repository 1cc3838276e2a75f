#pragma once
// The picture library window of a real main window, with a library made in
// the test's temporary folder (bin/Library next to the pretended executable).
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMutex>
#include <QScrollArea>
#include <QSemaphore>
#include <atomic>

#include "MainWindowFixture.h"
#include "io/LibraryUnit1.h"

namespace vesk {

// A thumbnail loader that holds the pictures of one category until the test
// lets them go, one at a time, and notes every picture it reads; with two
// workers, whatever the machine, each holding one picture.
struct HeldLoader {
    QString HeldCategory;  // e.g. "/A/"
    QSemaphore Gate;
    std::atomic<int> Held{0};  // pictures that came to the gate so far
    QMutex Lock;
    QStringList Read;  // the files read (names), in order

    void Install(TLibraryForm1& form) {
        form.SetThumbnailThreads(2);
        form.ThumbnailLoader = [this](const QString& path, int canvasHeight) {
            if (path.contains(HeldCategory)) {
                ++Held;
                Gate.acquire();
            }
            {
                QMutexLocker lock(&Lock);
                Read << path.section('/', -1);
            }
            return LoadThumbnail(path, canvasHeight);
        };
    }
    // Waits until `count` pictures in all have come to the gate.
    bool WaitHeld(int count) {
        return QTest::qWaitFor([&] { return Held >= count; });
    }
    QStringList ReadSoFar() {
        QMutexLocker lock(&Lock);
        return Read;
    }
};

struct LibraryTest : MainWindowTest {
    HeldLoader held;  // installed by the tests that hold pictures back

    void TearDown() override {
        held.Gate.release(1000);  // no worker stays held while the window goes
        MainWindowTest::TearDown();
        // A worker of an abandoned load may still be in the loader, which uses
        // `held`: the window, which waits for its workers, goes first.
        window.reset();
    }
    TLibraryForm1* Form() { return window->LibraryForm(); }
    QString LibraryFolder() { return dir.filePath("bin/Library"); }

    // A w x h picture written as `name` (format from the extension) into `category`.
    QString AddPicture(const QString& category, const QString& name, int w, int h) {
        QDir().mkpath(LibraryFolder() + "/" + category);
        const QString path = LibraryFolder() + "/" + category + "/" + name;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return path;
    }
    QString AddFile(const QString& category, const QString& name, const QByteArray& bytes) {
        QDir().mkpath(LibraryFolder() + "/" + category);
        const QString path = LibraryFolder() + "/" + category + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Whether the window has finished building the grid (or has closed).
    bool Settled() { return !Form()->isVisible() || Form()->windowTitle().startsWith("Import from directory"); }
    void WaitSettled() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return Settled(); }, 10000));
    }
    // Shows the window as the main window's action does, without its modal loop.
    void ShowLibrary() {
        Form()->LibraryFolders = {LibraryFolder() + "/"};
        Form()->show();
        QApplication::processEvents();
        WaitSettled();
    }
    // Chooses a category and waits for its grid.
    void ChooseCategory(int index) {
        StartCategory(index);
        WaitSettled();
    }
    // Chooses a category and returns while its thumbnails load.
    void StartCategory(int index) {
        Form()->categoryCombo->setCurrentIndex(index);
        Form()->CategoryChange();
    }
    int VisibleFrames() {
        int n = 0;
        for (QFrame* frame : Form()->ThumbFrames) n += frame->isVisible();
        return n;
    }
    QString Caption(int k) { return Form()->ThumbCaptions[size_t(k)]->text(); }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2)); }

    // Runs "From Library"; the dialog shows and `slot`'s caption is clicked
    // (no click for -1).
    void ImportFromLibrary(int slot) {
        prompts.DialogHandler = [this, slot](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            WaitSettled();
            if (slot >= 0 && dialog.isVisible()) Click(Form()->ThumbCaptions[size_t(slot)]);
            const int result = dialog.isVisible() ? QDialog::Rejected : dialog.result();
            dialog.hide();
            return result;
        };
        Trigger("ActionImportFromLibrary");
    }
};

}  // namespace vesk
