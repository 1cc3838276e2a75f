// The Layers toolbox: row order, clicks on a row, the opacity slider,
// thumbnails and labels, the menu item's check mark.
#include <QAction>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <climits>

#include "LayersFixture.h"
#include "document/Undo.h"

namespace vesk::test {
namespace {

// Three elements are shown front to back: element 2, the front-most, takes the top row and element
// 0 the bottom. Each row is 50 pixels high, so element i starts at (2 - i) * 50: element 0 at 100,
// element 2 at 0. RowNumber(3, i) numbers them the other way: 3, 2, 1.
TEST_F(LayersTest, ThreeElementsAreListedFrontToBack) {
    Add(40, 40, kRed);
    Add(40, 40, kGreen);
    Add(40, 40, kBlue);
    form->RefreshLayers();
    const QImage list = Grab();

    // Element 2 (front-most) is the top row, numbered 1; element 0 the bottom row, numbered 3.
    const Rgba expected[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        const int top = (2 - i) * 50;
        EXPECT_EQ(Top(i), top);
        EXPECT_EQ(RowNumber(3, i), 3 - i);
        // The search area starts one pixel below the row's top, which leaves the frame line out. A
        // 40 x 40 box fits a 42 pixel square, so each thumbnail sits at x 80, 6 below its row's
        // top, 42 x 42.
        EXPECT_EQ(FindColour(list, QRect(80, top + 1, 100, 48), expected[i]), QRect(80, top + 6, 42, 42)) << i;
        EXPECT_GT(DarkPixels(list, QRect(5, top + 16, 10, 14)), 0) << "row number of " << i;
        // An unselected row has a black frame, which shows at x 0 in the middle of the row.
        EXPECT_EQ(qRgb(0, 0, 0), list.pixel(0, top + 25)) << "frame of an unselected row";
    }
    // Nothing below the last row, and no slider without a selection.
    EXPECT_EQ(DarkPixels(list, QRect(0, 151, list.width(), list.height() - 151)), 0);
    // Nothing is selected yet, so the opacity slider must be hidden.
    EXPECT_FALSE(form->opacitySlider->isVisible());
}

// Twelve rows of 50 make the list 600 high. ListRight sits 4 pixels inside the list, and the list
// is as wide as the scroll viewport.
TEST_F(LayersTest, ListGrowsWithTheElementCountAndNeverShrinks) {
    for (int i = 0; i < 12; ++i) Add(10, 10, kRed);
    form->RefreshLayers();
    EXPECT_EQ(form->rows->height(), 600);
    EXPECT_EQ(form->ListRight, form->rows->width() - 4);
    EXPECT_EQ(form->rows->width(), form->rowsScroll->viewport()->width());

    RunCommand(doc, "delete 3");
    // ElementCount is set directly, without a command, as an undo would leave it. With two
    // elements, element 1 is the top row at 0, while the list keeps its 600 pixel height.
    doc.ElementCount = 2;  // as after an undo
    form->RefreshLayers();
    EXPECT_EQ(form->rows->height(), 600);
    EXPECT_EQ(Top(1), 0);
}

// Element 1's opacity is set directly to 70. Deleting element 0 clears the selection, so element 1
// is selected a second time. The selected row gets the shade (222, 232, 245) both inside the row
// and at x 0, where the frame would be. Its slider sits at x 18, 16 below the row's top, 60 x 25,
// and takes the value 70 from the element. The deleted row has no dark pixels.
TEST_F(LayersTest, SelectedRowIsShadedWithItsSliderAndDeletedRowsStayBlank) {
    Add(40, 40, kRed);
    Add(40, 40, kGreen);
    Add(40, 40, kBlue);
    doc.Elements[1].Opacity = 70;
    RunCommand(doc, "select 1");
    RunCommand(doc, "delete 0");  // clears the selection
    RunCommand(doc, "select 1");
    const QImage list = Grab();

    EXPECT_EQ(list.pixel(150, Top(1) + 45), qRgb(222, 232, 245));
    EXPECT_EQ(list.pixel(0, Top(1) + 25), qRgb(222, 232, 245)) << "no frame on the selected row";
    EXPECT_TRUE(form->opacitySlider->isVisible());
    EXPECT_EQ(form->opacitySlider->geometry(), QRect(18, Top(1) + 16, 60, 25));
    EXPECT_EQ(form->opacitySlider->value(), 70);
    EXPECT_EQ(DarkPixels(list, QRect(0, Top(0), list.width(), 50)), 0) << "deleted element 0";
    // If the last line is still "select 1", then moving the slider to 70 logged no opacity
    // command.
    EXPECT_EQ(doc.History.back(), "select 1") << "placing the slider issues no opacity line";
}

// A press at x on the row of element 1, twice, with the line it executes.
struct ColumnCase {
    int x;
    const char* line;  // nullptr: a select, without an undo step
};

// The cases bound the columns of a row: x 20 and x 81 select, 21 to 50 hides, 51 to 80 locks. Each
// case starts from an empty document with no history, no undo steps and no selection, then adds
// three elements.
TEST_F(LayersTest, ColumnsOfARowTakeTheirEdges) {
    const ColumnCase cases[] = {{20, nullptr},  {21, "hide 1"}, {30, "hide 1"}, {50, "hide 1"},
                                {51, "lock 1"}, {60, "lock 1"}, {80, "lock 1"}, {81, nullptr}};
    for (const ColumnCase& c : cases) {
        doc.ElementCount = 0;
        doc.History.clear();
        doc.Undo = UndoStore{};
        doc.Selected = -1;
        for (int i = 0; i < 3; ++i) Add(40, 40, kRed);
        form->RefreshLayers();
        // This point is the middle of element 1's row.
        const int y = Top(1) + 25;

        Press(c.x, y);
        Release(c.x, y);
        if (!c.line) {
            EXPECT_EQ(doc.History, std::vector<std::string>{"select 1"}) << c.x;
            EXPECT_EQ(doc.Undo.UndoCount, 0) << c.x;
            EXPECT_EQ(doc.Selected, 1) << c.x;
            continue;
        }
        // The first letter of the command line tells the hide case from the lock case. Hiding
        // turns Visible off, so the flag for hide is !Visible.
        const bool hide = c.line[0] == 'h';
        auto flag = [&] { return hide ? !doc.Elements[1].Visible : doc.Elements[1].Locked; };
        // The word lights up in black when the flag is on.
        const QRect word(hide ? 20 : 50, Top(1) + 4, 28, 14);
        EXPECT_TRUE(flag()) << c.x;
        EXPECT_EQ(doc.History, std::vector<std::string>{c.line}) << c.x;
        EXPECT_EQ(doc.Undo.UndoCount, 1) << c.x;
        EXPECT_GT(DarkPixels(Grab(), word), 0) << c.x;

        Press(c.x, y);
        Release(c.x, y);
        EXPECT_FALSE(flag()) << c.x;
        // The second press toggles the flag back. It logs the same line again and makes a second
        // undo step.
        EXPECT_EQ(doc.History, (std::vector<std::string>{c.line, c.line})) << c.x;
        EXPECT_EQ(doc.Undo.UndoCount, 2) << c.x;
        EXPECT_EQ(DarkPixels(Grab(), word), 0) << c.x;
        // A press in the hide or lock column never selects, so the selection stays at -1, as it
        // was reset.
        EXPECT_EQ(doc.Selected, -1) << c.x;
    }
}

// The selected row's slider lies below the hide and lock words. The test works out the bottom of
// the words' text box in an 11 pixel font, and the slider handle's rectangle in list coordinates.
// It then checks that clicks between the two still reach the words.
TEST_F(LayersTest, TheSliderOfTheSelectedRowLeavesClicksOnTheWordsToThem) {
    Add(40, 40, kRed);
    Add(40, 40, kGreen);
    RunCommand(doc, "select 1");
    doc.History.clear();
    ASSERT_TRUE(form->opacitySlider->isVisible());
    // The words' text boxes, in the list's font of 11 pixels, and the
    // slider's handle.
    QFont font = form->font();
    font.setPixelSize(11);
    const int bottom = Top(1) + kWordDy + QFontMetrics(font).height() - 1;
    QSlider& slider = *form->opacitySlider;
    QStyleOptionSlider option;
    // The style option copies the slider's range and value, so subControlRect places the handle
    // where it is drawn. Translating by slider.pos() turns slider coordinates into list
    // coordinates.
    option.initFrom(&slider);
    option.maximum = 100;
    option.sliderPosition = option.sliderValue = slider.value();
    const QRect handle = slider.style()
                             ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
                             .translated(slider.pos());
    ASSERT_GT(handle.top(), bottom + 1) << "a strip between the words and the handle";
    // Where a real click lands: on the child under the point, if any.
    const auto click = [this](QPoint at) {
        // A click goes to the child widget under the point, so a click on the slider's area
        // reaches the slider, not the list.
        QWidget* target = List()->childAt(at);
        if (!target) target = List();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(List(), at));
    };
    for (const auto& [x, line] : {std::pair{kHideX + 5, "hide 1"}, std::pair{kLockX + 5, "lock 1"}}) {
        // Each y from 6 below the words' top down to just above the handle must add exactly one
        // hide or lock line.
        for (int y = Top(1) + kWordDy + 6; y < handle.top(); ++y) {
            const size_t before = doc.History.size();
            click({x, y});
            ASSERT_EQ(doc.History.size(), before + 1) << y - Top(1);
            EXPECT_EQ(doc.History.back(), line);
        }
    }
    // None of those clicks moved the slider, so it is still at 100.
    EXPECT_EQ(slider.value(), 100);
    // The handle itself is the slider's: dragged to the left end.
    const size_t before = doc.History.size();
    QTest::mousePress(&slider, Qt::LeftButton, {}, handle.center() - slider.pos());
    QTest::mouseMove(&slider, QPoint(0, handle.center().y() - slider.y()));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(0, handle.center().y() - slider.y()));
    EXPECT_LT(slider.value(), 100);
    EXPECT_NE(doc.History.size(), before);
    // rfind(prefix, 0) == 0 checks that the last line starts with "opacity ".
    EXPECT_EQ(doc.History.back().rfind("opacity ", 0), 0u);
}

// A press selects at once and marks row 1 as dragged, and the slider stays hidden until the
// release. The release ends the drag with DraggedRow back at -1. It reorders nothing, so every
// element is still at its own index, and the slider then shows 16 below row 1's top.
// OnElementChanged runs twice: once for the select and once for the release.
TEST_F(LayersTest, ClickOnTheNumberSelectsWithoutAnUndoStepAndChangesNothingElse) {
    AddFive();
    const int y = Top(1) + 25;
    Press(10, y);
    EXPECT_EQ(doc.Selected, 1);
    EXPECT_EQ(form->DraggedRow, 1);
    EXPECT_FALSE(form->opacitySlider->isVisible()) << "hidden while the row may be dragged";
    Release(10, y);

    EXPECT_EQ(doc.History, std::vector<std::string>{"select 1"});
    EXPECT_EQ(doc.Undo.UndoCount, 0);
    EXPECT_EQ(form->DraggedRow, -1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(IndexOf(i), i);
    EXPECT_TRUE(form->opacitySlider->isVisible());
    EXPECT_EQ(form->opacitySlider->y(), Top(1) + 16);
    EXPECT_EQ(changed, 2) << "after the select and after the release";
}

// With five rows, y 50 and y 100 are row boundaries, 250 is the end of the last row and 300 lies
// below the rows. None of these presses selects or logs anything, yet each release still calls
// OnElementChanged.
TEST_F(LayersTest, PressOnARowBoundaryOrBelowTheRowsChangesNothing) {
    AddFive();
    for (int y : {50, 100, 250, 300}) {
        Press(10, y);
        Release(10, y);
    }
    EXPECT_TRUE(doc.History.empty());
    EXPECT_EQ(doc.Selected, -1);
    EXPECT_EQ(doc.Undo.UndoCount, 0);
    EXPECT_FALSE(form->opacitySlider->isVisible()) << "no slider without a selection";
    EXPECT_EQ(changed, 4) << "each release still notifies";
}

// Element 2's opacity is set directly to 55. Element 1, selected by the click, shows 100.
TEST_F(LayersTest, OpacitySliderLeavesOneHistoryLine) {
    AddFive();
    doc.Elements[2].Opacity = 55;
    Press(10, Top(1) + 25);
    Release(10, Top(1) + 25);
    ASSERT_EQ(form->opacitySlider->value(), 100);

    // Four slider moves leave one "opacity 40" line and no undo step.
    for (int position : {90, 75, 60, 40}) form->opacitySlider->setSliderPosition(position);
    EXPECT_EQ(doc.Elements[1].Opacity, 40);
    EXPECT_EQ(doc.History, (std::vector<std::string>{"select 1", "opacity 40"}));
    EXPECT_EQ(doc.Undo.UndoCount, 0);

    // Selecting another element moves the slider to its opacity without a line.
    RunCommand(doc, "select 2");
    EXPECT_EQ(form->opacitySlider->value(), 55);
    EXPECT_EQ(form->opacitySlider->y(), Top(2) + 16);
    EXPECT_EQ(doc.History.back(), "select 2");
    EXPECT_EQ(doc.Elements[2].Opacity, 55);
}

// A 400 x 200 box fits the 42 pixel height, so its thumbnail is 84 x 42.
TEST_F(LayersTest, ThumbnailKeepsTheBoxProportionsWithin42PixelsAndTheRowWidth) {
    Add(400, 200, kRed);
    form->RefreshLayers();
    EXPECT_EQ(FindColour(Grab(), QRect(0, 0, 300, 50), kRed), QRect(80, 6, 84, 42));

    // A narrower list: the rows end at 200, a thumbnail at 200 - 5.
    form->resize(form->width() - (form->ListRight - 200), form->height());
    QApplication::processEvents();
    ASSERT_EQ(form->ListRight, 200);
    // The thumbnail may now reach 200 - 5 = 195, which is 115 pixels from x 80. A 1000 x 100 box
    // at 115 wide is 11.5 high, drawn 12. The new element takes the top row, and the red one moves
    // to the second row.
    Add(1000, 100, kBlue);
    form->RefreshLayers();
    EXPECT_EQ(FindColour(Grab(), QRect(0, 0, 300, 50), kBlue), QRect(80, 6, 115, 12)) << "11.5 drawn 12 high";
    EXPECT_EQ(FindColour(Grab(), QRect(0, 50, 300, 50), kRed), QRect(80, 56, 84, 42));
}

// The thumbnail follows a new picture of the same size: 60 x 30 is drawn 84 x 42 in blue, and no
// red is left. The thumbnail cache keeps a single entry.
TEST_F(LayersTest, ThumbnailFollowsANewPictureOfTheElement) {
    Add(60, 30, kRed);
    form->RefreshLayers();
    EXPECT_FALSE(FindColour(Grab(), QRect(0, 0, 300, 50), kRed).isEmpty());

    doc.Elements[0].BaseBitmap = std::make_shared<const Picture>(60, 30, kBlue);
    doc.Elements[0].FinalBitmap = doc.Elements[0].BaseBitmap;  // the red picture is gone
    form->RefreshLayers();
    const QImage list = Grab();
    EXPECT_TRUE(FindColour(list, QRect(0, 0, 300, 50), kRed).isEmpty());
    EXPECT_EQ(FindColour(list, QRect(0, 0, 300, 50), kBlue), QRect(80, 6, 84, 42));
    EXPECT_EQ(form->Thumbnails().Entries(), 1u) << "the old picture's thumbnail is gone with it";
}

// Elements 0 and 1, a text and kind 9, each get a label with dark pixels at x 80. None of the red
// boxes shows a thumbnail: the zero width, the negative width and the two with a side of INT_MAX.
// Add gives these odd boxes a 10 x 10 picture. The INT_MIN square, element 6 in the top row, still
// gets a 42 x 42 green thumbnail.
TEST_F(LayersTest, TextsAndUnknownKindsGetLabelsAndOddBoxesNoThumbnail) {
    const int text = Add(80, 20, kRed, kText);
    doc.Elements[text].Source = "Hello";
    Add(30, 30, kRed, 9);  // a kind with no drawing
    Add(0, 40, kRed);
    Add(-50, 20, kRed);
    Add(1, INT_MAX, kRed);
    Add(INT_MAX, 1, kRed);
    Add(INT_MIN, INT_MIN, kGreen);  // proportions of 1: a thumbnail, and no overflow
    form->RefreshLayers();
    const QImage list = Grab();

    for (int i : {0, 1}) EXPECT_GT(DarkPixels(list, QRect(80, Top(i) + 16, 60, 14)), 0) << i;
    EXPECT_TRUE(FindColour(list, QRect(0, 0, list.width(), list.height()), kRed).isEmpty())
        << "no thumbnail for a text, an unknown kind or an empty or degenerate box";
    EXPECT_EQ(FindColour(list, QRect(0, Top(6), 300, 50), kGreen), QRect(80, Top(6) + 6, 42, 42));
}

// Closing the toolbox unchecks the menu item it was given in OwnerMenuItem.
TEST_F(LayersTest, ClosingTheToolboxClearsTheMenuItemsCheckMark) {
    QAction item("Layers");
    item.setCheckable(true);
    item.setChecked(true);
    form->OwnerMenuItem = &item;
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(item.isChecked());
}

// The first placement puts the frame's right edge on the available screen's right edge; right() is
// inclusive, hence the + 1. Its top is 5 pixels below the main window's frame top.
TEST_F(LayersTest, FirstPlacementIsAtTheScreensRightEdgeBelowTheMainWindowsTop) {
    QWidget main;
    main.setGeometry(100, 80, 600, 400);
    main.show();
    const QRect screen = main.screen()->availableGeometry();
    EXPECT_EQ(form->ScreenEdgePlace(main),
              QPoint(screen.right() + 1 - form->frameGeometry().width(), main.frameGeometry().top() + 5));
}

}  // namespace
}  // namespace vesk::test
