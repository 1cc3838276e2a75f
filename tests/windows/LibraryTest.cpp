// The picture library window: categories, the thumbnail grid, its captions,
// sizes and rows, and what a category that cannot be shown does.
#include <QSignalSpy>

#include "LibraryFixture.h"

namespace vesk {
namespace {

// Whether the four corner pixels of `image` are fully transparent.
bool CornersTransparent(const QImage& image) {
    const int r = image.width() - 1, b = image.height() - 1;
    for (const QPoint p : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
        if (image.pixelColor(p).alpha() != 0) return false;
    return true;
}

TEST_F(LibraryTest, TheSampleBadgesButtonsAndShapesStandOnTransparency) {
    // The library the build drew, each picture at its canvas's size.
    const QString built = QStringLiteral(VESK_BIN_DIR "/Library/");
    const struct {
        const char* file;
        QSize size;
    } pictures[] = {
        {"Badges/gold.png", {200, 200}},   {"Badges/new.png", {175, 175}},  {"Badges/sale.png", {240, 160}},
        {"Buttons/cancel.png", {180, 60}}, {"Buttons/ok.png", {160, 60}},   {"Buttons/read-more.png", {220, 60}},
        {"Shapes/arrow.png", {120, 400}},  {"Shapes/ring.png", {150, 150}},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        const QImage image(built + picture.file);
        ASSERT_EQ(image.size(), picture.size);
        EXPECT_TRUE(CornersTransparent(image));
        bool opaque = false;  // and something drawn on it
        for (int y = 0; y < image.height() && !opaque; ++y)
            for (int x = 0; x < image.width() && !opaque; ++x) opaque = image.pixelColor(x, y).alpha() == 255;
        EXPECT_TRUE(opaque);
        QDir().mkpath(LibraryFolder() + "/" + QString(picture.file).section('/', 0, 0));
        ASSERT_TRUE(QFile::copy(built + picture.file, LibraryFolder() + "/" + picture.file));
    }
    // Only pictures in the library: no page beside a transparent one.
    for (const char* category : {"Badges", "Buttons", "Shapes"})
        for (const QString& name : QDir(built + category).entryList(QDir::Files))
            EXPECT_TRUE(name.endsWith(".png") || name.endsWith(".jpg")) << name.toStdString();

    // The grid shows them on transparency, and an import brings that in.
    ShowLibrary();
    ASSERT_EQ(Form()->categoryCombo->currentText(), "Badges");
    ASSERT_EQ(Form()->ShownSlots(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(CornersTransparent(Form()->ThumbPictures[size_t(k)]->pixmap().toImage()))
            << Caption(k).toStdString();
    Form()->hide();
    ImportFromLibrary(0);
    ASSERT_EQ(Doc().ElementCount, 1);
    const Picture& imported = *Doc().Elements[0].BaseBitmap;
    EXPECT_EQ(imported.at(0, 0).a, 0);
    EXPECT_EQ(imported.at(imported.width() - 1, imported.height() - 1).a, 0);
}

TEST_F(LibraryTest, CaptionsAndSizesFollowTheCanvasHeight) {
    ASSERT_EQ(Doc().CanvasRect.Bottom - Doc().CanvasRect.Top, 175);
    // Listed in name order: exact, strip, wide.
    AddPicture("Photos", "wide.png", 400, 300);
    AddPicture("Photos", "strip.jpg", 300, 100);
    AddPicture("Photos", "exact.jpeg", 120, 175);
    ShowLibrary();

    EXPECT_EQ(Form()->windowTitle(), "Import from directory \"Photos\"");
    EXPECT_EQ(Form()->categoryCombo->currentText(), "Photos");
    EXPECT_EQ(Form()->categoryCombo->itemText(0), "Select category");
    EXPECT_EQ(Form()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Form()->gridScroll->isEnabled());
    ASSERT_EQ(Form()->ShownSlots(), 3);
    const struct {
        QString caption;
        QSize shown;
    } expected[] = {
        {"exact [120 x 175] => [120 x 175]", {120, 175}},
        {"strip [300 x 100]", {300, 100}},
        {"wide [400 x 300] => [233 x 175]", {233, 175}},
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Caption(k), expected[k].caption);
        QLabel* picture = Form()->ThumbPictures[size_t(k)];
        QLabel* caption = Form()->ThumbCaptions[size_t(k)];
        EXPECT_EQ(picture->size(), expected[k].shown);
        EXPECT_EQ(picture->pixmap().size(), expected[k].shown);
        EXPECT_EQ(caption->pos(), QPoint(10, 2));
        EXPECT_EQ(picture->pos(), QPoint(10, caption->y() + caption->height() + 5));
        QFrame* frame = Form()->ThumbFrames[size_t(k)];
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->height(), picture->y() + picture->height() + 5);
        EXPECT_GE(frame->width(), picture->width() + 20);
        EXPECT_GE(frame->width(), caption->width() + 20);  // the caption is never cut off
    }
    // One row, 10 pixels between frames.
    EXPECT_EQ(Form()->ThumbFrames[0]->pos(), QPoint(10, 5));
    EXPECT_EQ(Form()->ThumbFrames[1]->pos(), QPoint(Form()->ThumbFrames[0]->geometry().right() + 11, 5));
}

TEST_F(LibraryTest, FramesRaiseUnderThePointer) {
    AddPicture("A", "a.png", 50, 50);
    ShowLibrary();
    QFrame* frame = Form()->ThumbFrames[0];
    EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(frame, &enter);
    EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(frame, &leave);
    EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);
}

TEST_F(LibraryTest, GifIsListedButGetsNoThumbnail) {
    // A valid one-pixel GIF: skipped all the same.
    AddFile(
        "Mixed", "a.gif",
        QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    AddPicture("Mixed", "b.png", 60, 40);
    AddFile("Mixed", "notes.txt", "not a picture");
    ShowLibrary();
    EXPECT_EQ(Form()->FileList, (QStringList{"a.gif", "b.png"}));
    EXPECT_EQ(Form()->ShownSlots(), 1);
    EXPECT_EQ(VisibleFrames(), 1);
    EXPECT_EQ(Caption(0), "b [60 x 40]");
    EXPECT_EQ(Form()->ThumbFrames[0]->pos(), QPoint(10, 5));
}

TEST_F(LibraryTest, SwitchingCategoriesReusesAndHidesSlots) {
    for (int i = 0; i < 5; ++i) AddPicture("A five", QString("p%1.png").arg(i), 80, 60);
    AddPicture("B two", "q0.png", 90, 60);
    AddPicture("B two", "q1.png", 90, 60);
    AddFile("", "readme.txt", "a plain file is a category too");
    ShowLibrary();
    EXPECT_EQ(VisibleFrames(), 5);

    const struct {
        int index;
        QString category;
        int frames;
    } steps[] = {
        {2, "B two", 2}, {1, "A five", 5}, {3, "readme.txt", 0}, {0, "Select category", 0}, {2, "B two", 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.category.toStdString());
        ChooseCategory(step.index);
        EXPECT_EQ(Form()->categoryCombo->currentText(), step.category);
        EXPECT_EQ(VisibleFrames(), step.frames);
        EXPECT_EQ(Form()->ShownSlots(), step.frames);
        EXPECT_EQ(Form()->windowTitle(), "Import from directory \"" + step.category + "\"");
    }
    EXPECT_EQ(Form()->ThumbFrames.size(), 5u);  // slots are made once and kept
    EXPECT_EQ(Caption(1), "q1 [90 x 60]");
    EXPECT_FALSE(Form()->ThumbPictures[2]->isVisible());
}

TEST_F(LibraryTest, RowsWrapBeforeTheRightEdge) {
    ASSERT_EQ(Form()->width(), 732);
    // 682 + 10 + 40 fits the 732 pixels of the window; one more does not,
    // and the first frame then starts a row of its own, 10 pixels lower.
    const struct {
        int width;
        int firstY;
    } cases[] = {{682, 5}, {683, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QString category = QString("W%1").arg(c.width);
        AddPicture(category, "a.png", c.width, 50);
        AddPicture(category, "b.png", 300, 60);
        AddPicture(category, "c.png", 300, 40);
    }
    ShowLibrary();
    for (int index : {1, 2}) {
        ChooseCategory(index);
        const int firstY = cases[index - 1].firstY;
        QFrame* const* frames = Form()->ThumbFrames.data();
        EXPECT_EQ(frames[0]->pos(), QPoint(10, firstY));
        // b does not fit beside a: a new row under a's frame.
        EXPECT_EQ(frames[1]->pos(), QPoint(10, frames[0]->geometry().bottom() + 11));
        // c fits beside b; the next row would start under the taller of the two.
        EXPECT_EQ(frames[2]->pos(), QPoint(frames[1]->geometry().right() + 11, frames[1]->y()));
    }
}

TEST_F(LibraryTest, NoLibraryClosesTheWindow) {
    for (bool makeEmptyFolder : {false, true}) {
        SCOPED_TRACE(makeEmptyFolder);
        if (makeEmptyFolder) QDir().mkpath(LibraryFolder());
        prompts.Asked.clear();
        ShowLibrary();
        EXPECT_EQ(prompts.Asked, QStringList{"Error: No library found"});
        EXPECT_FALSE(Form()->isVisible());
        EXPECT_EQ(Form()->result(), QDialog::Rejected);
    }
}

TEST_F(LibraryTest, UnreadablePictureDoesNotStopTheGrid) {
    AddFile("Broken", "a.png", "this is no picture");
    AddPicture("Broken", "b.png", 70, 50);
    AddFile("Broken", "c.jpg", QByteArray::fromHex("ffd8ffe000104a464946"));  // cut short
    AddPicture("Broken", "d.jpg", 40, 30);
    ShowLibrary();

    EXPECT_EQ(Form()->windowTitle(), "Import from directory \"Broken\"");
    EXPECT_EQ(Form()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Form()->gridScroll->isEnabled());
    EXPECT_TRUE(prompts.Asked.isEmpty());
    ASSERT_EQ(Form()->ShownSlots(), 4);
    EXPECT_EQ(VisibleFrames(), 4);
    EXPECT_EQ(Caption(0), "a [cannot be read]");
    EXPECT_EQ(Caption(1), "b [70 x 50]");
    EXPECT_EQ(Caption(2), "c [cannot be read]");
    EXPECT_EQ(Caption(3), "d [40 x 30]");
    EXPECT_FALSE(Form()->ThumbPictures[0]->isVisible());

    // A click on the unreadable slot chooses nothing.
    Click(Form()->ThumbCaptions[0]);
    EXPECT_TRUE(Form()->isVisible());
    EXPECT_EQ(Form()->ChosenIndex, -1);
}

int FilledSlots(const QStringList& captions) { return int(captions.size() - captions.count("Loading...")); }

TEST_F(LibraryTest, ACategoryShowsLoadingAtOnceThenFillsInAsThumbnailsArrive) {
    AddPicture("A", "a0.png", 50, 40);
    AddPicture("A", "a1.png", 60, 40);
    AddPicture("A", "a2.png", 70, 40);
    held.HeldCategory = "/A/";
    held.Install(*Form());
    const auto captions = [this] {
        QStringList all;
        for (int k = 0; k < Form()->ShownSlots(); ++k) all << Caption(k);
        return all;
    };

    Form()->LibraryFolders = {LibraryFolder() + "/"};
    Form()->show();
    QApplication::processEvents();  // the window's first turn: it lists the categories, A first
    // At once, before any picture is read: every slot laid out and waiting.
    EXPECT_EQ(Form()->windowTitle(), "Loading...");
    EXPECT_EQ(Form()->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(Form()->gridScroll->isEnabled());
    ASSERT_EQ(Form()->ShownSlots(), 3);
    EXPECT_EQ(captions(), QStringList(3, "Loading..."));
    EXPECT_EQ(VisibleFrames(), 3);
    for (QLabel* picture : Form()->ThumbPictures) EXPECT_FALSE(picture->isVisible());

    // One picture let through: its slot fills in, and the grid makes room.
    held.Gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FilledSlots(captions()) == 1; }));
    const int k = Caption(0) != "Loading..." ? 0 : 1;  // either worker may have had it
    EXPECT_EQ(Caption(k), QString("a%1 [%2 x 40]").arg(k).arg(50 + 10 * k));
    EXPECT_TRUE(Form()->ThumbPictures[size_t(k)]->isVisible());
    EXPECT_EQ(Form()->ThumbFrames[1]->x(), Form()->ThumbFrames[0]->geometry().right() + 11);
    EXPECT_GE(Form()->ThumbFrames[size_t(k)]->width(), 50 + 10 * k + 20);
    EXPECT_EQ(Form()->windowTitle(), "Loading...");
    // A slot still loading cannot be chosen.
    Click(Form()->ThumbCaptions[size_t(1 - k)]);
    EXPECT_TRUE(Form()->isVisible());
    EXPECT_EQ(Form()->ChosenIndex, -1);

    QSignalSpy loaded(Form(), &TLibraryForm1::Loaded);
    held.Gate.release(2);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(captions(), (QStringList{"a0 [50 x 40]", "a1 [60 x 40]", "a2 [70 x 40]"}));
    EXPECT_EQ(Form()->windowTitle(), "Import from directory \"A\"");
    EXPECT_EQ(Form()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LibraryTest, ChoosingAnotherCategoryWhileLoadingShowsOnlyTheNewOne) {
    for (int i = 0; i < 4; ++i) AddPicture("A", QString("a%1.png").arg(i), 50, 50);
    AddPicture("B", "b0.png", 60, 60);
    ShowLibrary();
    held.HeldCategory = "/A/";
    held.Install(*Form());

    // A again; one of its pictures comes in, and each worker holds the next.
    StartCategory(1);
    held.Gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Caption(0) != "Loading..." || Caption(1) != "Loading..."; }));
    // The worker that read it may still be between two pictures: once it
    // holds its next one as well, B's load waits for a worker of A to finish.
    ASSERT_TRUE(held.WaitHeld(3));
    StartCategory(2);
    EXPECT_EQ(Form()->ShownSlots(), 1);
    EXPECT_EQ(VisibleFrames(), 1);
    EXPECT_EQ(Caption(0), "Loading...");
    EXPECT_FALSE(Form()->ThumbPictures[0]->isVisible());

    // The two pictures of A still held come in late, and are dropped.
    held.Gate.release(2);
    WaitSettled();
    EXPECT_EQ(Form()->windowTitle(), "Import from directory \"B\"");
    EXPECT_EQ(Form()->ShownSlots(), 1);
    EXPECT_EQ(VisibleFrames(), 1);
    EXPECT_EQ(Caption(0), "b0 [60 x 60]");
    EXPECT_EQ(Form()->ThumbPictures[0]->size(), QSize(60, 60));
    for (size_t i = 1; i < Form()->ThumbPictures.size(); ++i) EXPECT_FALSE(Form()->ThumbPictures[i]->isVisible());
}

TEST_F(LibraryTest, ClosingWhileLoadingStopsTheLoad) {
    for (int i = 0; i < 4; ++i) AddPicture("A", QString("a%1.png").arg(i), 50, 50);
    ShowLibrary();
    held.HeldCategory = "/A/";
    held.Install(*Form());
    StartCategory(1);
    ASSERT_TRUE(held.WaitHeld(2));
    Form()->close();
    held.Gate.release(1000);

    // Shown again: A loads afresh, whole, once the workers of the closed load
    // are free; of that load only the two pictures they held were read.
    Form()->show();
    WaitSettled();
    EXPECT_EQ(Form()->ShownSlots(), 4);
    EXPECT_EQ(Caption(3), "a3 [50 x 50]");
    EXPECT_EQ(held.ReadSoFar().size(), 2 + 4);

    // A library window that goes away while its workers decode.
    auto form = std::make_unique<TLibraryForm1>(nullptr, prompts, Doc());
    form->LibraryFolders = {LibraryFolder() + "/"};
    form->show();
    QApplication::processEvents();
    form.reset();
    QApplication::processEvents();
}

}  // namespace
}  // namespace vesk
