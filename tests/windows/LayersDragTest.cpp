// The Layers toolbox: reordering by dragging a row.
#include "LayersFixture.h"
#include "document/Undo.h"

namespace vesk::test {
namespace {

struct DragCase {
    int dragged;
    int dy;
    int endsAt;  // index of the dragged element afterwards
};

TEST_F(LayersTest, DraggingARowMovesItsElementOneLivePlacePerRow) {
    const DragCase cases[] = {
        {1, -60, 2},                              // upward: more than a whole row per place
        {1, -40, 1},                              // not enough
        {1, -110, 3}, {1, 50, 0},                 // downward: one place per full row
        {1, 49, 1},   {3, 100, 1}, {0, -230, 4},  // above the list's top edge: to the front
        {0, -500, 4},                             // far above: stops at the front
        {4, -300, 4},                             // the front-most row dragged up: nowhere to go
        {3, 400, 0},                              // far below: stops at the back
    };
    for (const DragCase& c : cases) {
        doc.ElementCount = 0;
        doc.Undo = UndoStore{};
        doc.History.clear();
        AddFive();
        Drag(c.dragged, c.dy);

        const bool moved = c.endsAt != c.dragged;
        EXPECT_EQ(IndexOf(c.dragged), c.endsAt) << c.dragged << " by " << c.dy;
        EXPECT_EQ(doc.Selected, c.endsAt) << c.dragged << " by " << c.dy;
        EXPECT_EQ(doc.Undo.UndoCount, moved ? 1 : 0) << c.dragged << " by " << c.dy;
        EXPECT_EQ(doc.History, std::vector<std::string>{"select " + std::to_string(c.dragged)})
            << "a reorder records no line";
        // The others keep their order.
        int previous = -1;
        for (int original = 0; original < 5; ++original) {
            if (original == c.dragged) continue;
            EXPECT_GT(IndexOf(original), previous) << c.dragged << " by " << c.dy;
            previous = IndexOf(original);
        }
        EXPECT_EQ(form->DraggedRow, -1);
        EXPECT_TRUE(form->opacitySlider->isVisible());
        EXPECT_EQ(form->opacitySlider->y(), Top(c.endsAt) + 16);
    }
}

TEST_F(LayersTest, DragSkipsOverADeletedElementWhichKeepsItsIndex) {
    AddFive();
    RunCommand(doc, "delete 2");
    Drag(1, -60);  // target 2, which is deleted
    EXPECT_EQ(IndexOf(1), 3);
    EXPECT_EQ(IndexOf(3), 1);
    EXPECT_EQ(IndexOf(2), 2);
    EXPECT_TRUE(doc.Elements[2].Deleted);
    EXPECT_EQ(doc.Selected, 3);
    EXPECT_EQ(doc.Undo.UndoCount, 1);

    Undo(doc);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(IndexOf(i), i) << "one undo step restores the order";
}

TEST_F(LayersTest, DraggedRowFloatsUnderThePointerAboveAnInsertionMark) {
    AddFive();
    const int y = Top(1) + 25;  // 175
    Press(10, y);
    Move(10, y - 30);
    Move(10, y - 60);
    ASSERT_TRUE(form->DragInProgress());
    EXPECT_FALSE(form->opacitySlider->isVisible());
    const QImage list = Grab();

    // The floating row's top follows the pointer: 150 - 60 = 90; the element
    // under it is 3, and the mark, three pixels thick, lies on the boundary
    // below element 3's row, at y 100 (on the rows' frame lines at 99 and 100).
    // The floating row covers its middle; it shows beside the floating row.
    const int right = form->rows->width() - 6;
    for (int x : {1, right}) {
        EXPECT_EQ(list.pixel(x, 101), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(list.pixel(x, 102), qRgb(255, 255, 255)) << x;
    }
    EXPECT_EQ(FindColour(list, QRect(80, 90, 100, 50), kGreen), QRect(80, 96, 42, 42));
    // The row the element came from is blank.
    EXPECT_TRUE(FindColour(list, QRect(0, 150, list.width(), 50), kGreen).isEmpty());
    EXPECT_TRUE(FindColour(list, QRect(0, 150, list.width(), 50), kRed).isEmpty());
    // A refresh (a canvas repaint) during the drag keeps the row floating.
    form->RefreshLayers();
    EXPECT_EQ(FindColour(Grab(), QRect(80, 90, 100, 50), kGreen), QRect(80, 96, 42, 42));

    Release(10, y - 60);
    EXPECT_FALSE(form->DragInProgress());
    const QImage after = Grab();
    EXPECT_EQ(FindColour(after, QRect(0, Top(2), 200, 50), kGreen), QRect(80, Top(2) + 6, 42, 42));
    EXPECT_EQ(after.pixel(1, 101), qRgb(222, 232, 245)) << "the mark is gone; the moved row is selected";
}

}  // namespace
}  // namespace vesk::test
