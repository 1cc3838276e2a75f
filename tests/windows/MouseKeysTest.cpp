// Mouse editing, drawing tools and keys, driven with QTest on the real window.
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "document/Tokens.h"
#include "document/Undo.h"
#include "editor/CanvasSurface.h"
#include "editor/ToolPalette.h"
#include "render/TextFont.h"
#include "toolboxes/PrototypeTBUnit.h"

namespace vesk {
namespace {

// Test fixture whose helpers take work-bitmap coordinates and turn them into QTest mouse and key
// events on the real window's drawing surface, so each test can name document positions directly.
struct MouseTest : MainWindowTest {
    QWidget* Surface() { return window->Surface(); }
    // The client point that shows work-bitmap point (x, y).
    QPoint At(int x, int y) {
        // At scales by the zoom percent with integer division, which truncates. For example, at
        // 200% with zero view offsets, x 120 becomes client x 240 plus PaletteWidth. Only the
        // horizontal coordinate carries the PaletteWidth shift.
        const int z = window->ZoomPercent;
        return QPoint((x + window->Layout.ViewOffsetX()) * z / 100 + window->Surface()->PaletteWidth,
                      (y + window->Layout.ViewOffsetY()) * z / 100);
    }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        QTest::mousePress(Surface(), b, m, At(x, y));
    }
    void MoveTo(int x, int y) { QTest::mouseMove(Surface(), At(x, y)); }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        QTest::mouseRelease(Surface(), b, m, At(x, y));
    }
    // The move to the midpoint gives the surface an intermediate move event before the final one.
    // For example, a drag from (300, 200) to (200, 160) passes through (250, 180). Only the
    // release carries modifiers, so a Shift given here affects only how the gesture ends.
    void Drag(int x0, int y0, int x1, int y1, Qt::KeyboardModifiers releaseMods = {}) {
        Press(x0, y0);
        MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
        MoveTo(x1, y1);
        Release(x1, y1, Qt::LeftButton, releaseMods);
    }
    // A filled box at (left, top) of w x h, created as the replay does.
    int Box(int left, int top, int w, int h) {
        // For example, Box(100, 160, 80, 40) builds "create 4 100 160 180 200 0 255 0 0". The
        // right and bottom values are left + w and top + h.
        const std::string line = "create 4 " + std::to_string(left) + " " + std::to_string(top) + " " +
                                 std::to_string(left + w) + " " + std::to_string(top + h) + " 0 255 0 0";
        ExecuteCommand(Doc(), line, false);
        // The returned index assumes the create appended the element at the end of Elements.
        return Doc().ElementCount - 1;
    }
    TElement& E(int i) { return Doc().Elements[i]; }
    void Type(const QString& text) { QTest::keyClicks(window.get(), text); }
};

TEST_F(MouseTest, ClickSelectsOnceAndRecordsNoUndoStep) {
    Box(100, 160, 80, 40);
    Box(300, 160, 80, 40);
    // Clearing the selection makes the following press a fresh selection, so it must record
    // exactly one "select 0" line.
    Doc().Selected = -1;
    window->RedrawCanvas();
    Press(120, 170);
    Release(120, 170);
    EXPECT_EQ(Doc().Selected, 0);
    EXPECT_EQ(Doc().History, std::vector<std::string>{"select 0"});
    // Selecting is logged in History but must not push an undo step.
    EXPECT_EQ(Doc().Undo.UndoCount, 0);
    Press(130, 175);
    Release(130, 175);
    EXPECT_EQ(Doc().History.size(), 1u);  // the selected element again: nothing
}

// At 200% zoom, 10 client pixels are 5 bitmap pixels, so the box's Left goes from 100 to 105. The
// history line carries the new position and the element index 0.
TEST_F(MouseTest, DragAtTwoHundredPercentMovesByHalf) {
    const int i = Box(100, 160, 80, 40);
    window->findChild<QAction*>("Zoom200")->trigger();
    // The scroll position is fixed before At reads the view offsets back, so the computed press
    // point lands on the box.
    window->HorizontalBar()->setValue(0);
    window->VerticalBar()->setValue(100);
    const QPoint from = At(120, 170);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Surface(), from + QPoint(10, 0));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, from + QPoint(10, 0));
    EXPECT_EQ(E(i).Left, 105);
    EXPECT_EQ(Doc().History.back(), "move 105 160 0");
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
}

// Shift-clicks build a multi-selection. Only the pressed element follows the pointer during the
// drag, and the others take the same delta (10, 5) at release. That moves 100 to 110, 200 to 210,
// and every top from 160 to 165, with one "move" line for the pressed element only.
TEST_F(MouseTest, MultiSelectionFollowsAtRelease) {
    Box(100, 160, 40, 40);
    Box(200, 160, 40, 40);
    Box(300, 160, 40, 40);
    Doc().Selected = -1;
    Press(110, 170);
    Release(110, 170);
    Press(210, 170, Qt::LeftButton, Qt::ShiftModifier);
    Release(210, 170, Qt::LeftButton, Qt::ShiftModifier);
    Press(310, 170, Qt::LeftButton, Qt::ShiftModifier);
    MoveTo(320, 175);
    EXPECT_EQ(E(0).Left, 100);  // the others wait for the release
    Release(320, 175);
    EXPECT_EQ((std::pair{E(0).Left, E(1).Left}), (std::pair{110, 210}));
    EXPECT_EQ((std::pair{E(0).Top, E(1).Top}), (std::pair{165, 165}));
    EXPECT_EQ(E(2).Left, 310);
    EXPECT_EQ(Doc().History.back(), "move 310 165 2");
    EXPECT_TRUE(Doc().Changed());
}

// The press is on the middle of the left edge, at top 160 plus half of the height 40, which is y
// 180. Dragging that edge to 250, past the right edge at 180, leaves Left at 250 with a width of 4
// rather than a negative width. The "size" line records 4 by 40.
TEST_F(MouseTest, HandleZeroPastTheRightEdge) {
    const int i = Box(100, 160, 80, 40);
    RunCommand(Doc(), "shape_style 0 255 3 0");
    window->RedrawCanvas();
    Press(100, 180);  // handle 0: middle of the left edge
    MoveTo(150, 180);
    MoveTo(250, 180);
    Release(250, 180);
    EXPECT_EQ(E(i).Width, 4);
    EXPECT_EQ(E(i).Left, 250);
    EXPECT_EQ(Doc().History.back(), "size 4 40 0");
}

// The expected angles agree with a sum normalised into the range -180 to 180 and then cut toward
// zero to the step: 15 degrees plain, 5 with Shift. For example, 10 cuts to 0 at a 15-degree step.
// Also, 170 + 15 = 185 becomes -175, which cuts to -165 at 15 and stays -175 at 5.
TEST_F(MouseTest, RotationSnapsTo15Or5Degrees) {
    const struct {
        int start, degrees;
        bool shift;
        int expected;
    } cases[] = {{0, 10, false, 0}, {0, 10, true, 10}, {170, 15, false, -165}, {170, 15, true, -175}};
    for (const auto& c : cases) {
        const int i = Box(200, 150, 100, 100);
        RunCommand(Doc(), "rot " + std::to_string(c.start));
        window->RedrawCanvas();
        // The history size is taken before the turn so that the check can count new lines: none
        // when the angle ends where it started, otherwise one.
        const size_t lines = Doc().History.size();
        // Press on the frame (a quarter along the rotated top edge, away from
        // the handles), turn about the centre.
        const TElement& e = E(i);
        const double cx = e.Left + 50, cy = e.Top + 50, t = c.start * M_PI / 180;
        // This point is the local offset (-25, -50) from the centre, rotated by t. At t = 0 it is
        // (cx - 25, cy - 50), a quarter along the top edge. For the box at (200, 150) that is
        // (225, 150).
        const double px = cx - 25 * std::cos(t) + 50 * std::sin(t), py = cy - 25 * std::sin(t) - 50 * std::cos(t);
        const int x0 = int(std::lround(px)), y0 = int(std::lround(py));
        Press(x0, y0);
        ASSERT_EQ(window->RotateIndex, i) << c.start;
        // The press point turned by the drag's angle, three times as far out.
        const double q = c.degrees * M_PI / 180, vx = (x0 - cx) * 3, vy = (y0 - cy) * 3;
        const int x1 = int(std::lround(cx + vx * std::cos(q) - vy * std::sin(q)));
        const int y1 = int(std::lround(cy + vx * std::sin(q) + vy * std::cos(q)));
        MoveTo(x1, y1);
        Release(x1, y1, Qt::LeftButton, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(E(i).Rotation, c.expected) << c.start << " + " << c.degrees;
        EXPECT_EQ(Doc().History.size() - lines, c.expected == c.start ? 0u : 1u);
        RunCommand(Doc(), "delete " + std::to_string(i));
    }
}

// A Shift-click on the frame of a 10-degree element leaves the angle alone. A plain click on the
// frame resets the angle to 0, writing "rot 0" and one undo step.
TEST_F(MouseTest, ClickOnTheFrameOfATenDegreeElement) {
    const int i = Box(200, 150, 100, 100);
    RunCommand(Doc(), "rot 10");
    window->RedrawCanvas();
    const double t = 10 * M_PI / 180;
    const int x = int(std::lround(250 - 25 * std::cos(t) + 50 * std::sin(t)));
    const int y = int(std::lround(200 - 25 * std::sin(t) - 50 * std::cos(t)));
    Press(x, y);
    Release(x, y, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(E(i).Rotation, 10);
    Press(x, y);
    Release(x, y);
    EXPECT_EQ(E(i).Rotation, 0);
    EXPECT_EQ(Doc().History.back(), "rot 0");
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
}

// Each command targets element 0. Resetting ElementCount at the end of each pass makes the next
// Box index 0 again.
TEST_F(MouseTest, LockedHiddenAndDeletedAreNeverHit) {
    for (const char* hide : {"lock 0", "hide 0", "delete 0"}) {
        Box(100, 160, 80, 40);
        RunCommand(Doc(), hide);
        Doc().Selected = -1;
        Press(120, 170);
        Release(120, 170);
        EXPECT_EQ(Doc().Selected, -1) << hide;
        Doc().ElementCount = 0;
    }
}

// The right button selects without starting a move, which is why MoveIndex stays -1. On handle 5,
// the bottom-right corner at (180, 200), it resizes: a drag of 10 by 10 gives 90 by 50.
TEST_F(MouseTest, RightButtonSelectsOrResizes) {
    const int i = Box(100, 160, 80, 40);
    Doc().Selected = -1;
    Press(120, 170, Qt::RightButton);
    Release(120, 170, Qt::RightButton);
    EXPECT_EQ(Doc().Selected, i);
    EXPECT_EQ(window->MoveIndex, -1);
    window->RedrawCanvas();
    Press(180, 200, Qt::RightButton);  // handle 5
    EXPECT_EQ(window->ResizeHandle, 5);
    MoveTo(190, 210);
    Release(190, 210, Qt::RightButton);
    EXPECT_EQ((std::pair{E(i).Width, E(i).Height}), (std::pair{90, 50}));
    // Under an element reaching past the end of the range the toolbox stops at
    // the bottom of the screen, never wrapping around above.
    ExecuteCommand(Doc(), "size 80 2147483600", false);
    // Clearing the selection first makes the right press select again, which is the point at which
    // the properties toolbox gets placed.
    Doc().Selected = -1;
    Press(120, 170, Qt::RightButton);
    Release(120, 170, Qt::RightButton);
    EXPECT_EQ(Doc().Selected, i);
    const QRect screen = window->screen()->availableGeometry();
    const QRect placed = window->PropertiesToolbox()->frameGeometry();
    EXPECT_TRUE(screen.contains(placed)) << placed.y() << " " << placed.height();
    EXPECT_GT(placed.bottom(), screen.center().y());
}

// A press exactly on the canvas corner takes handle 3, while one pixel up and to the left takes
// handle 4. The drag from (Left-1, Top-1) to (Left-11, Top-6) moves the left edge by 10 and the
// top by 5. Both presses push undo steps, but canvas edits write no history line.
TEST_F(MouseTest, CanvasCornerAgainstItsSide) {
    const TRect c = Doc().CanvasRect;
    Press(c.Left, c.Top);
    EXPECT_EQ(window->CanvasHandle, 3);
    Release(c.Left, c.Top);
    Press(c.Left - 1, c.Top - 1);
    EXPECT_EQ(window->CanvasHandle, 4);
    MoveTo(c.Left - 11, c.Top - 6);
    Release(c.Left - 11, c.Top - 6);
    EXPECT_EQ(Doc().CanvasRect, (TRect{c.Left - 10, c.Top - 5, c.Right, c.Bottom}));
    EXPECT_EQ(Doc().Undo.UndoCount, 2);  // every canvas press pushes a step
    EXPECT_TRUE(Doc().History.empty());
    EXPECT_TRUE(Doc().Changed());
}

TEST_F(MouseTest, ShapeToolsDrawAndDisarm) {
    ToolPalette* palette = window->Palette();
    ASSERT_TRUE(palette);
    // The template element's LineWidth is zeroed so the test can see which tool buttons set it:
    // button 4 leaves it at 0, and button 2 sets it to 1.
    Doc().Elements[kToolTemplate].LineWidth = 0;
    palette->Button(4)->click();
    EXPECT_EQ(Doc().Elements[kToolTemplate].LineWidth, 0);
    palette->Button(2)->click();
    EXPECT_EQ(Doc().Elements[kToolTemplate].LineWidth, 1);
    // The armed tool's button is disabled while the other buttons stay enabled.
    EXPECT_FALSE(palette->Button(2)->isEnabled());
    EXPECT_TRUE(palette->Button(3)->isEnabled());
    palette->Button(3)->click();
    // A click without movement creates nothing and leaves tool 3 armed.
    Press(300, 200);
    Release(300, 200);
    EXPECT_EQ(Doc().ElementCount, 0);
    EXPECT_EQ(window->CurrentTool, 3);
    Drag(300, 200, 200, 160);
    ASSERT_EQ(Doc().ElementCount, 1);
    // The coordinates keep the drag's order, start first and then end, not sorted into left and
    // top. After one shape the tool disarms to 0 and every button is enabled again.
    EXPECT_EQ(Doc().History.back(), "create 3 300 200 200 160 0 0 1 0");
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
    EXPECT_EQ(window->CurrentTool, 0);
    for (QToolButton* b : palette->Buttons()) EXPECT_TRUE(b->isEnabled());
}

TEST_F(MouseTest, ShapePressOutsideTheCanvasDisarms) {
    const int i = Box(10, 10, 10, 10);  // outside the canvas (top-left at 33, 139)
    Doc().Selected = -1;
    // With a shape tool armed, a press outside the canvas disarms the tool and then acts as an
    // ordinary press, selecting the box under it.
    window->Palette()->Button(4)->click();
    Press(15, 15);
    Release(15, 15);
    EXPECT_EQ(window->CurrentTool, 0);
    EXPECT_EQ(Doc().Selected, i);
}

TEST_F(MouseTest, TypedTextIsCommittedWithThreeLines) {
    window->Palette()->Button(1)->click();
    Press(120, 180);
    Release(120, 180);
    // Spaces are typed like any character, two in a row too.
    Type("Hi  you");
    EXPECT_EQ(window->TypedText, "Hi  you");
    // Return commits the typed text as three lines (text, position, style), together as one undo
    // step, and returns the tool to 0.
    QTest::keyClick(window.get(), Qt::Key_Return);
    const std::vector<std::string> tail(Doc().History.end() - 3, Doc().History.end());
    // The template names the face texts are drawn in.
    const std::string family = ResolveFamily({}).toStdString();
    ASSERT_FALSE(family.empty());
    EXPECT_EQ(tail, (std::vector<std::string>{"text Hi  you", "move 120 180",
                                              "style 25 0 0 0 0 " + FontNameToToken(family)}));
    EXPECT_EQ(E(0).Font.Name, family);
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
    EXPECT_EQ(E(0).Source, "Hi  you");
    EXPECT_EQ(window->CurrentTool, 0);
}

TEST_F(MouseTest, EnterWithNothingTypedAddsNoElement) {
    window->Palette()->Button(1)->click();
    Press(120, 180);
    Release(120, 180);
    // Backspace with nothing typed must do nothing. The Return that follows then commits no
    // element.
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(Doc().ElementCount, 0);
    EXPECT_EQ(Doc().History.size(), 3u);
}

TEST_F(MouseTest, ArrowStepsWithModifiers) {
    const int i = Box(100, 160, 80, 40);
    // Marking the document saved first lets Changed() prove that arrow moves mark it as modified.
    Doc().MarkSaved();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int dx, dy;
    } cases[] = {{Qt::Key_Right, {}, 1, 0},
                 {Qt::Key_Left, Qt::ShiftModifier, -5, 0},
                 {Qt::Key_Down, Qt::ControlModifier, 0, 20},
                 {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 50, 0},
                 {Qt::Key_Up, Qt::AltModifier, 0, -1}};
    for (const auto& c : cases) {
        const TPoint before{E(i).Left, E(i).Top};
        QTest::keyClick(window.get(), c.key, c.mods);
        EXPECT_EQ((TPoint{E(i).Left, E(i).Top}), (TPoint{before.X + c.dx, before.Y + c.dy}));
    }
    EXPECT_TRUE(Doc().History.empty());  // arrow moves add no line
    // Each of the five arrow presses is its own undo step.
    EXPECT_EQ(Doc().Undo.UndoCount, 5);
    EXPECT_TRUE(Doc().Changed());
    Doc().Selected = -1;
    QTest::keyClick(window.get(), Qt::Key_Right);
    // With nothing selected, the arrow moves nothing. The 146 is 100 + 1 - 5 + 20·0 + 50, the net
    // of the steps above.
    EXPECT_EQ(E(i).Left, 146);
    // At the ends of the coordinate range the element stops there.
    const struct {
        TPoint start;
        Qt::Key key;
        TPoint end;
    } ends[] = {{{INT32_MAX - 10, 0}, Qt::Key_Right, {INT32_MAX, 0}},
                {{INT32_MIN + 10, 0}, Qt::Key_Left, {INT32_MIN, 0}},
                {{0, INT32_MAX}, Qt::Key_Down, {0, INT32_MAX}},
                {{0, INT32_MIN}, Qt::Key_Up, {0, INT32_MIN}}};
    Doc().Selected = i;
    // Ctrl+Shift steps by 50, which from INT32_MAX - 10 would pass the end of the range. The
    // position stops at the limit, and from the limit itself it stays put.
    for (const auto& c : ends) {
        E(i).Left = c.start.X;
        E(i).Top = c.start.Y;
        QTest::keyClick(window.get(), c.key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ((TPoint{E(i).Left, E(i).Top}), c.end) << c.key;
    }
}

// During a drag, Escape puts the element back (220 returns to 200) but keeps the gesture alive.
// The drag then continues from the pointer's place at Escape: from x 240 to 250 is 10, so Left
// ends at 210. Top stays 150 because y did not change after Escape.
TEST_F(MouseTest, EscapeCancelsADragAndARotation) {
    const int i = Box(200, 150, 100, 100);
    Doc().Selected = -1;
    Press(220, 170);
    MoveTo(240, 180);
    EXPECT_EQ(E(i).Left, 220);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(E(i).Left, 200);
    EXPECT_EQ(Doc().Selected, i);  // still selected, with its handles
    MoveTo(250, 180);              // the drag goes on from the restored place
    Release(250, 180);
    EXPECT_EQ(E(i).Left, 210);
    EXPECT_EQ(Doc().History, (std::vector<std::string>{"select 0", "move 210 150 0"}));
    const size_t lines = Doc().History.size();
    Press(230, 150);  // the top edge, away from the handles: a rotation
    ASSERT_EQ(window->RotateIndex, i);
    MoveTo(350, 200);
    // Escape during a rotation means the release writes no "rot" line and the angle stays 0.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    Release(350, 200);
    EXPECT_EQ(E(i).Rotation, 0);
    EXPECT_EQ(Doc().History.size(), lines);
}

TEST_F(MouseTest, EscapeDuringAMoveKeepsTheElementSelected) {
    const int i = Box(200, 150, 100, 100);
    Doc().Selected = -1;
    Press(220, 170);
    MoveTo(240, 180);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Returning to the press point before release makes the move zero in any case.
    MoveTo(220, 170);
    Release(220, 170);
    EXPECT_EQ(Doc().Selected, i);
    // After MarkSaved, a click on the already selected element must neither log a line nor mark
    // the document changed.
    Doc().MarkSaved();
    Press(230, 175);  // the next click on it records nothing
    Release(230, 175);
    EXPECT_EQ(Doc().History, std::vector<std::string>{"select 0"});
    EXPECT_FALSE(Doc().Changed());
}

TEST_F(MouseTest, ARotationStartsFromEachSideOfTheFrame) {
    const int i = Box(200, 150, 100, 100);
    // A point on each side, away from the handles at the corners and middles.
    const TPoint sides[] = {{225, 150}, {300, 175}, {275, 250}, {200, 225}};
    for (const TPoint& p : sides) {
        Doc().Selected = i;
        window->RedrawCanvas();
        Press(p.X, p.Y);
        EXPECT_EQ(window->RotateIndex, i) << p.X << "," << p.Y;
        EXPECT_EQ(window->MoveIndex, -1) << p.X << "," << p.Y;
        // Escape cancels each rotation so that the next side starts from angle 0.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        Release(p.X, p.Y);
    }
    EXPECT_EQ(E(i).Rotation, 0);
}

TEST_F(MouseTest, LetterSWritesTheLogUnlessTyping) {
    const QString previous = QDir::currentPath();
    // The log is written into the current directory, so the test switches to its temporary
    // directory and restores the previous one at the end.
    QDir::setCurrent(dir.path());
    RunCommand(Doc(), "text a");
    QTest::keyClick(window.get(), Qt::Key_S);
    EXPECT_TRUE(QFile::exists(dir.filePath("log.txt")));
    QFile::remove(dir.filePath("log.txt"));
    window->Palette()->Button(1)->click();
    Press(120, 180);
    Release(120, 180);
    // While text is being typed, S is just a character and writes no log.
    QTest::keyClick(window.get(), Qt::Key_S);
    EXPECT_EQ(window->TypedText, "s");
    EXPECT_FALSE(QFile::exists(dir.filePath("log.txt")));
    QDir::setCurrent(previous);
}

TEST_F(MouseTest, TurningAgainAfterAnUndoStillTurns) {
    // The second turn's "rot 15" repeats the last history line, so the
    // repeat filter drops it: the element must turn all the same.
    const int i = Box(200, 150, 100, 100);
    window->RedrawCanvas();
    for (int round = 0; round < 2; ++round) {
        Press(225, 150);  // the top edge, a quarter along
        ASSERT_EQ(window->RotateIndex, i);
        // 20 degrees clockwise about the centre (250, 200), three times as far out.
        const double q = 20 * M_PI / 180, vx = -75, vy = -150;
        const int x1 = int(std::lround(250 + vx * std::cos(q) - vy * std::sin(q)));
        const int y1 = int(std::lround(200 + vx * std::sin(q) + vy * std::cos(q)));
        MoveTo(x1, y1);
        Release(x1, y1);
        EXPECT_EQ(E(i).Rotation, 15) << round;
        EXPECT_EQ(window->PanelText(5), "15");
        EXPECT_GT(E(i).RotatedSide, 100) << "the pictures follow the new angle";
        if (round == 0) {
            // After the undo, the second turn adds no new History line. It still rotates and
            // pushes its own undo step, which is why UndoCount ends at 1.
            Trigger("ActionUndo");
            ASSERT_EQ(E(i).Rotation, 0);
        }
    }
    EXPECT_EQ(Doc().History, std::vector<std::string>{"rot 15"});
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
    EXPECT_TRUE(Doc().Changed());
}

// Clicks in the palette's empty margins must not reach the canvas: the selection stays put and the
// armed tool 2 stays armed.
TEST_F(MouseTest, ThePaletteTakesNoCanvasPressAndNoKey) {
    const int i = Box(100, 160, 80, 40);
    window->RedrawCanvas();
    ToolPalette* palette = window->Palette();
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(1, 1));  // the margin above the buttons
    EXPECT_EQ(Doc().Selected, i);
    palette->Button(2)->click();
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(1, palette->height() - 2));  // below the buttons
    EXPECT_EQ(window->CurrentTool, 2);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Tab cannot take the keys away from the canvas: the arrows still nudge.
    Doc().Selected = i;
    window->activateWindow();
    Surface()->setFocus();
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    QTest::keyClick(window->focusWidget(), Qt::Key_Right);
    EXPECT_EQ(E(i).Left, 101);
}

// Escape during a rubber-band drag creates no element and disarms the tool.
TEST_F(MouseTest, EscapeDropsTheBandAndStopsAResize) {
    window->Palette()->Button(3)->click();
    Press(300, 200);
    MoveTo(350, 250);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    Release(350, 250);
    EXPECT_EQ(Doc().ElementCount, 0);
    EXPECT_EQ(window->CurrentTool, 0);
    const int i = Box(100, 160, 80, 40);
    window->RedrawCanvas();
    // Escape during a resize stops the resize at the size reached so far. Later movement is
    // ignored, and nothing is logged or pushed for undo.
    Press(180, 200);  // handle 5
    MoveTo(190, 210);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    MoveTo(200, 220);
    Release(200, 220);
    EXPECT_EQ((std::pair{E(i).Width, E(i).Height}), (std::pair{90, 50}));  // the size reached at Escape
    EXPECT_TRUE(Doc().History.empty());
    EXPECT_EQ(Doc().Undo.UndoCount, 0);
}

TEST_F(MouseTest, ResizingATextScalesItsFontAndALineKeepsToItsCorners) {
    RunCommand(Doc(), "text Hello");
    RunCommand(Doc(), "move 100 160");
    window->RedrawCanvas();
    const TElement text = E(0);
    const size_t lines = Doc().History.size();
    // Dragging a text's bottom-right corner by 10 sets its font height to the old height plus 10.
    // The drag writes a "style" line whose first value is that height.
    Drag(text.Left + text.Width, text.Top + text.Height, text.Left + text.Width + 10, text.Top + text.Height + 10);
    EXPECT_EQ(E(0).Font.Height, text.Height + 10);
    ASSERT_EQ(Doc().History.size(), lines + 1);  // no "size" line for a text
    EXPECT_EQ(Doc().History.back().rfind("style " + std::to_string(text.Height + 10) + " ", 0), 0u);
    EXPECT_EQ(Doc().Undo.UndoCount, 1);

    // The start (300, 200) and end (400, 160) give a box at (300, 160) sized 100 by 40. Relative
    // to that box, the line runs from (0, 40) to (100, 0).
    ExecuteCommand(Doc(), "create 2 300 200 400 160 0 0 1 0", false);  // rising from bottom-left
    const int l = Doc().Selected;
    window->RedrawCanvas();
    const TPoint start = E(l).LineStart, end = E(l).LineEnd;
    ASSERT_EQ((std::pair{start, end}), (std::pair{TPoint{0, 40}, TPoint{100, 0}}));
    // Handle 5 at (400, 200) dragged by 20 gives 120 by 60, and each end keeps to its corner: (0,
    // 60) and (120, 0).
    Drag(400, 200, 420, 220);  // handle 5
    EXPECT_EQ((std::pair{E(l).LineStart, E(l).LineEnd}), (std::pair{TPoint{0, 60}, TPoint{120, 0}}));
    EXPECT_EQ(Doc().History.back(), "size 120 60 1");
}

TEST_F(MouseTest, UncommittedTextIsCommittedByTheNextPress) {
    const int box = Box(100, 160, 80, 40);
    Doc().Selected = -1;
    window->Palette()->Button(1)->click();
    Press(300, 200);
    Release(300, 200);
    Type("ab");
    // Arming another tool does not commit the pending text. The text is kept until the next canvas
    // press.
    window->Palette()->Button(2)->click();  // another tool: the text waits
    EXPECT_EQ(window->TypedText, "ab");
    // This press commits "ab" at (300, 200), selects the new text and disarms the tool. It does
    // not move or select the box beneath it.
    Press(120, 170);  // on the box: the press only commits
    Release(120, 170);
    ASSERT_EQ(Doc().ElementCount, 2);
    EXPECT_EQ(E(1).Source, "ab");
    EXPECT_EQ((TPoint{E(1).Left, E(1).Top}), (TPoint{300, 200}));
    EXPECT_EQ(Doc().Selected, 1);
    EXPECT_EQ(E(box).Left, 100);
    EXPECT_EQ(window->CurrentTool, 0);
    EXPECT_TRUE(window->TypedText.empty());
}

TEST_F(MouseTest, UndoInTheMiddleOfADragLeavesNoStaleIndex) {
    Box(100, 160, 40, 40);
    // This undo snapshot is taken while only the first box exists, so Ctrl+Z during the drag
    // removes the box that is being dragged.
    CaptureAndPush(Doc());
    const int top = Box(500, 250, 40, 40);
    Doc().Selected = -1;
    window->RedrawCanvas();
    Press(510, 260);
    ASSERT_EQ(window->MoveIndex, top);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);  // the dragged element goes away
    ASSERT_EQ(Doc().ElementCount, 1);
    MoveTo(530, 280);
    Release(530, 280);
    // The press still logged its selection. The release finds MoveIndex pointing past the
    // elements, so it writes no move and clears the index.
    EXPECT_EQ(Doc().History.back(), "select 1");  // no "move" for an element no longer there
    EXPECT_EQ(E(0).Left, 100);
    EXPECT_EQ(window->MoveIndex, -1);
}

TEST_F(MouseTest, HoverShowsThePositionAndTheHandOverTakeableElements) {
    Box(100, 160, 80, 40);
    RunCommand(Doc(), "lock 0");
    Doc().Selected = -1;
    window->RedrawCanvas();
    MoveTo(120, 170);
    // The position fields are relative to the canvas's left and top, not to the work bitmap.
    EXPECT_EQ(window->PanelText(3), "X " + QString::number(120 - Doc().CanvasRect.Left));
    EXPECT_EQ(window->PanelText(4), "Y " + QString::number(170 - Doc().CanvasRect.Top));
    EXPECT_EQ(Surface()->cursor().shape(), Qt::ArrowCursor);  // locked
    // A second "lock 0" unlocks the element again, as the hand cursor afterwards shows. Moving to
    // a different point ensures that a fresh move event reaches the surface.
    RunCommand(Doc(), "lock 0");
    MoveTo(121, 170);
    EXPECT_EQ(Surface()->cursor().shape(), Qt::PointingHandCursor);
    // On the canvas's right edge the horizontal resize cursor shows, and the Y field keeps
    // tracking the pointer.
    MoveTo(Doc().CanvasRect.Right, 250);
    EXPECT_EQ(Surface()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(window->PanelText(4), "Y " + QString::number(250 - Doc().CanvasRect.Top));
}

TEST_F(MouseTest, ShadowButtonWithNothingSelectedOnlyDisarms) {
    window->Palette()->Button(3)->click();
    // With nothing selected, button 8 only disarms tool 3. It pushes no undo step and leaves
    // button 3 enabled again.
    window->Palette()->Button(8)->click();
    EXPECT_EQ(window->CurrentTool, 0);
    EXPECT_EQ(Doc().Undo.UndoCount, 0);
    EXPECT_TRUE(window->Palette()->Button(3)->isEnabled());
}

}  // namespace
}  // namespace vesk
