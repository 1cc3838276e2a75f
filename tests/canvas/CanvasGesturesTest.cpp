// The mouse gestures without a window: sequences of events and the command
// lines they record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GestureDocument.h"
#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Document.h"
#include "document/Saturate.h"
#include "support/NullRenderer.h"

namespace vesk {
namespace {

enum class Phase { Press, Move, Release };

// One mouse event of a case. The view pixel defaults to the work point plus the view offsets; only
// Scrolled sets it, to model a window that scrolled during a drag so the view pixel no longer
// follows the work point.
struct Step {
    Phase phase;
    int x, y;  // work-bitmap point
    MouseButton button = MouseButton::Left;
    bool shift = false;
    std::optional<TPoint> view;  // the view pixel, when the window has scrolled since the press
};

// Moves and releases always carry the left button; only presses choose the button, and only
// presses and releases carry Shift.
Step P(int x, int y, MouseButton b = MouseButton::Left, bool shift = false) { return {Phase::Press, x, y, b, shift}; }
Step M(int x, int y) { return {Phase::Move, x, y}; }
Step R(int x, int y, bool shift = false) { return {Phase::Release, x, y, MouseButton::Left, shift}; }
// Takes the step by value and returns the copy, so Scrolled(M(kMax, 170), 1000, 200) keeps the
// work point at the end of the range while the view pixel is (1000, 200).
Step Scrolled(Step s, int viewX, int viewY) {
    s.view = TPoint{viewX, viewY};
    return s;
}

// The document the window would hold: the canvas at (100, 100)-(700, 400),
// painted at 100 % with the view 40, 30 pixels off the work bitmap.
class Gestures : public ::testing::Test, protected GestureDocument {
protected:
    // Event adds these offsets to every work point that has no scrolled view pixel, and Paint
    // gives them to SelectionHandleRect together with the 100 % zoom.
    static constexpr int kOffsetX = 40, kOffsetY = 30;

    // Counts each call of the hook; TakingAnotherElementSettlesTheToolboxFirst replaces it with
    // one that records the selection instead.
    Gestures() {
        gestures.SettlePendingEdits = [this] { ++settled; };
    }

    // A filled box at (left, top) of w x h, created as the replay does.
    int Box(int left, int top, int w, int h) {
        // The create line gives the right and bottom edges, not the size: Box(100, 160, 80, 40)
        // runs "create 4 100 160 180 200 0 255 0 0".
        const std::string line = "create 4 " + std::to_string(left) + " " + std::to_string(top) + " " +
                                 std::to_string(left + w) + " " + std::to_string(top + h) + " 0 255 0 0";
        // The new element is the last of the table, so its index is ElementCount - 1; Paint then
        // stores the handle squares of whatever is selected.
        EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done);
        Paint();
        return doc.ElementCount - 1;
    }
    // What a repaint leaves: the selection's handle squares.
    void Paint() {
        // Stores one square per handle in painted, as a repaint would leave them for the next
        // press.
        for (int k = 0; k < kHandleCount; ++k)
            painted[size_t(k)] = SelectionHandleRect(doc, k, 100, kOffsetX, kOffsetY);
    }
    GestureEvent Event(const Step& s) const {
        // SaturatingAdd keeps a work point near INT32_MAX at the end of the range instead of
        // wrapping when the offset is added; M(120, 170) gives the view pixel (160, 200).
        const TPoint view = s.view.value_or(TPoint{SaturatingAdd(s.x, kOffsetX), SaturatingAdd(s.y, kOffsetY)});
        return {s.button, s.shift, view, {s.x, s.y}};
    }
    // Calls the gesture entry point for the step's phase and repaints whenever the result asks for
    // a repaint or a relayout, so the next press finds the handle squares of the current
    // selection.
    GestureResult Do(const Step& s) {
        const GestureEvent e = Event(s);
        const GestureResult r = s.phase == Phase::Press  ? gestures.Press(e)
                                : s.phase == Phase::Move ? gestures.Move(e)
                                                         : gestures.Release(e);
        if (r.Repaint != Paint::None || r.Relayout) Paint();
        return r;
    }
    // Runs the steps; the lines they added to the history.
    std::vector<std::string> Record(std::initializer_list<Step> steps) {
        // Only the lines appended by these steps are returned; last keeps the result of the final
        // step for the checks after the call.
        const size_t before = doc.History.size();
        for (const Step& s : steps) last = Do(s);
        return {doc.History.begin() + long(before), doc.History.end()};
    }
    TElement& E(int i) { return doc.Elements[i]; }

    GestureResult last;
    int settled = 0;
};

using Lines = std::vector<std::string>;

// The ends of the 32-bit coordinate range, where moves, sizes and positions must stop instead of
// wrapping.
constexpr int kMax = INT32_MAX, kMin = INT32_MIN;

TEST_F(Gestures, EventSequencesRecordTheirLines) {
    // Each case starts from one box at (100, 160) of 80 x 40. In "drag moves" the press at (120,
    // 170) and the release at (130, 175) move it by (10, 5), giving "move 110 165 0". In "left
    // handle past the right edge" the left edge dragged to 250 passes the right edge 180, and the
    // box becomes 1 wide at 250.
    struct Case {
        const char* name;
        int selected;  // before the steps; -1 none
        std::vector<Step> steps;
        Lines lines;
        TRect box;         // element 0 afterwards: left, top, width, height
        Lines setup = {};  // lines run on element 0 before the steps
    };
    const Case cases[] = {
        {"click selects", -1, {P(120, 170), R(120, 170)}, {"select 0"}, {100, 160, 80, 40}},
        {"click on the selection", 0, {P(120, 170), R(120, 170)}, {}, {100, 160, 80, 40}},
        {"drag moves",
         -1,
         {P(120, 170), M(125, 172), M(130, 175), R(130, 175)},
         {"select 0", "move 110 165 0"},
         {110, 165, 80, 40}},
        {"drag back to the start", 0, {P(120, 170), M(130, 175), M(120, 170), R(120, 170)}, {}, {100, 160, 80, 40}},
        {"bottom-right handle", 0, {P(180, 200), M(190, 210), R(190, 210)}, {"size 90 50 0"}, {100, 160, 90, 50}},
        {"top-left handle", 0, {P(100, 160), M(90, 150), R(90, 150)}, {"size 90 50 0"}, {90, 150, 90, 50}},
        {"top handle", 0, {P(140, 160), M(150, 170), R(150, 170)}, {"size 80 30 0"}, {100, 170, 80, 30}},
        {"left handle past the right edge",
         0,
         {P(100, 180), M(150, 180), M(250, 180), R(250, 180)},
         {"size 1 40 0"},
         {250, 160, 1, 40}},
        {"press outside everything", 0, {P(400, 300), M(420, 310), R(420, 310)}, {}, {100, 160, 80, 40}},
        // At the ends of the coordinate range boxes stop instead of wrapping
        // around; the window may have scrolled far during the drag.
        {"drag past the right end of the range",
         -1,
         {Scrolled(P(2147483597, 170), 0, 200), Scrolled(M(kMax, 170), 1000, 200), Scrolled(R(kMax, 170), 1000, 200)},
         {"select 0", "move 2147483647 160 0"},
         {kMax, 160, 300, 40},
         {"move 2147483547 160 0", "size 300 40 0"}},
        {"drag past the left end of the range",
         -1,
         {Scrolled(P(-2147483498, 170), 0, 200), Scrolled(M(kMin, 170), -1000, 200),
          Scrolled(R(kMin, 170), -1000, 200)},
         {"select 0", "move -2147483648 160 0"},
         {kMin, 160, 300, 40},
         {"move -2147483548 160 0", "size 300 40 0"}},
        {"a view jump across the whole range",
         -1,
         {Scrolled(P(120, 170), kMin, 200), Scrolled(M(130, 170), kMax, 200), Scrolled(R(130, 170), kMax, 200)},
         {"select 0", "move 2147483647 160 0"},
         {kMax, 160, 80, 40}},
        {"right handle past the end of the range",
         0,
         {Scrolled(P(49, 180), 140, 210), Scrolled(M(1049, 180), 1140, 210), Scrolled(R(1049, 180), 1140, 210)},
         {"size 2147483647 40 0"},
         {-2147483548, 160, kMax, 40},
         {"move -2147483548 160 0", "size 2147483597 40 0"}},
        {"left handle past the end of the range: the right edge stays",
         0,
         {Scrolled(P(-2147483548, 180), -2147483480, 210), Scrolled(M(kMin, 180), kMin, 210),
          Scrolled(R(kMin, 180), kMin, 210)},
         {"size 180 40 0"},
         {kMin, 160, 180, 40},
         {"move -2147483548 160 0"}},
        {"the widest line keeps the box as large as it can be",
         0,
         {P(180, 200), M(190, 210), R(190, 210)},
         {"size 2147483647 2147483647 0"},
         {100, 160, kMax, kMax},
         {"shape_style 0 255 2147483647 0 0"}},
        {"a turn about a centre past the end of the range",
         0,
         {P(2147483557, 160), M(2147483557, 300), R(2147483557, 300)},
         {"rot -60"},
         {2147483547, 160, 300, 40},
         {"move 2147483547 160 0", "size 300 40 0"}},
    };
    // Resetting ElementCount makes Box recreate element 0, and the selection is set directly so
    // that no select line is recorded before the steps; the second Paint makes the handle squares
    // match it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.History.clear();
        doc.ElementCount = 0;
        Box(100, 160, 80, 40);
        for (const std::string& line : c.setup) ASSERT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done);
        doc.Selected = c.selected;
        Paint();
        // Only lines recorded by the steps count, not those of Box or of the setup.
        const size_t before = doc.History.size();
        for (const Step& s : c.steps) Do(s);
        EXPECT_EQ(Lines(doc.History.begin() + long(before), doc.History.end()), c.lines);
        EXPECT_EQ((TRect{E(0).Left, E(0).Top, E(0).Width, E(0).Height}), c.box);
        // Every sequence ends with a release, after which no move or resize may still be in
        // progress.
        EXPECT_EQ(gestures.MoveIndex, -1);
        EXPECT_EQ(gestures.ResizeHandle, Handle::None);
    }
}

// The press reports its place relative to the canvas origin: (120 - 100, 170 - 100) = (20, 70).
// The closed hand is shown while the move is held.
TEST_F(Gestures, APressTellsTheWindowWhatToShow) {
    Box(100, 160, 80, 40);
    doc.Selected = -1;
    const GestureResult press = Do(P(120, 170));
    EXPECT_EQ(press.Repaint, Paint::Canvas);
    EXPECT_TRUE(press.RefreshToolboxes);
    EXPECT_TRUE(press.UpdateCursor);
    EXPECT_EQ(press.Position, (TPoint{20, 70}));
    EXPECT_FALSE(press.ShowProperties);
    EXPECT_EQ(gestures.CursorAt(Event(M(120, 170))), PointerShape::ClosedHand);
    Do(R(120, 170));
    // The right button selects and asks for the Properties toolbox, without a move.
    doc.Selected = -1;
    // A right press selects the element and returns ShowProperties -1 without starting a move.
    const GestureResult right = Do(P(120, 170, MouseButton::Right));
    EXPECT_EQ(right.ShowProperties, -1);
    EXPECT_EQ(gestures.MoveIndex, -1);
    EXPECT_EQ(doc.Selected, 0);
    // Far from the canvas the figures stop at the ends of the range.
    doc.CanvasRect = {kMin, kMin, 0, 0};
    EXPECT_EQ(Do(M(kMax, 0)).Position, (TPoint{kMax, kMax}));
}

// With no selection a press cannot take the locked box, so the arrow shows over it. Canvas border
// points show the size cursor of their direction: (700, 250) is on the right edge of (100,
// 100)-(700, 400), (99, 99) is near the top-left corner.
TEST_F(Gestures, CursorsOverWhatThePressWouldTake) {
    Box(200, 160, 80, 40);
    RunCommand(doc, "lock 0");
    doc.Selected = -1;
    Paint();
    const struct {
        int x, y;
        PointerShape cursor;
    } unselected[] = {{220, 170, PointerShape::Arrow},  // locked
                      {700, 250, PointerShape::SizeHorizontal},
                      {400, 400, PointerShape::SizeVertical},
                      {99, 99, PointerShape::SizeFDiagonal},
                      {700, 100, PointerShape::SizeBDiagonal}};
    for (const auto& c : unselected) EXPECT_EQ(gestures.CursorAt(Event(M(c.x, c.y))), c.cursor) << c.x << "," << c.y;
    RunCommand(doc, "lock 0");
    RunCommand(doc, "select 0");
    Paint();
    // With the box 200..280 x 160..200 selected, its inside shows the pointing hand, a frame point
    // away from the handles, such as (230, 160), shows the cross, and each handle shows the size
    // cursor of its direction: (280, 180) is the middle of the right edge.
    const struct {
        int x, y;
        PointerShape cursor;
    } selected[] = {{220, 170, PointerShape::PointingHand},   {230, 160, PointerShape::Cross},
                    {280, 180, PointerShape::SizeHorizontal}, {240, 200, PointerShape::SizeVertical},
                    {200, 160, PointerShape::SizeFDiagonal},  {280, 160, PointerShape::SizeBDiagonal}};
    for (const auto& c : selected) EXPECT_EQ(gestures.CursorAt(Event(M(c.x, c.y))), c.cursor) << c.x << "," << c.y;
}

TEST_F(Gestures, ShiftClicksGatherAndTheOthersFollowAtRelease) {
    Box(100, 160, 40, 40);
    Box(200, 160, 40, 40);
    Box(300, 160, 40, 40);
    doc.Selected = -1;
    // Shift presses add boxes 1 and 2, each recorded as a select line. While box 2 is dragged the
    // other boxes stay put.
    EXPECT_EQ(Record({P(110, 170), R(110, 170), P(210, 170, MouseButton::Left, true), R(210, 170),
                      P(310, 170, MouseButton::Left, true), M(320, 175)}),
              (Lines{"select 0", "select 1", "select 2"}));
    EXPECT_EQ(E(0).Left, 100);  // the others wait for the release
    // At release the dragged box alone records its line, (300, 160) plus (10, 5); boxes 0 and 1
    // follow by the same step without lines, which sets EditedWithoutHistory.
    EXPECT_EQ(Record({R(320, 175)}), Lines{"move 310 165 2"});
    EXPECT_EQ((std::array{E(0).Left, E(0).Top, E(1).Left, E(1).Top}), (std::array{110, 165, 210, 165}));
    EXPECT_TRUE(doc.EditedWithoutHistory);
    // A plain click drops the others.
    Record({P(110, 170), R(110, 170)});
    EXPECT_EQ(doc.MultiSelection, std::set<int>{0});
}

TEST_F(Gestures, TurnsSnapTo15DegreesOr5WithShift) {
    // A click on the frame with no turn records nothing.
    Box(200, 150, 100, 100);
    // A press on the top edge a quarter along, released where it was pressed, records no rot line
    // and reports an angle of 0.
    EXPECT_EQ(Record({P(225, 150), R(225, 150)}), Lines{});
    EXPECT_EQ(last.Angle, 0);
    const struct {
        bool shift;
        Lines lines;
        int rotation;
    } cases[] = {{false, {"rot 30"}, 30}, {true, {"rot 35"}, 35}};
    // Square, wide and tall boxes: each turns about its own centre.
    for (const auto& [w, h] : {std::pair{100, 100}, std::pair{200, 100}, std::pair{100, 200}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + (c.shift ? " with Shift" : ""));
            doc.ElementCount = 0;
            Box(200, 150, w, h);
            // From the top edge a quarter along, 37 degrees about the centre.
            const double q = 37 * 3.14159265358979 / 180, cx = 200 + w / 2, cy = 150 + h / 2;
            const double vx = 200 + w / 4 - cx, vy = 150 - cy;
            const int x = int(std::lround(cx + vx * std::cos(q) - vy * std::sin(q)));
            const int y = int(std::lround(cy + vx * std::sin(q) + vy * std::cos(q)));
            const int steps = doc.Undo.UndoCount;
            // A 37 degree turn is recorded as 30 without Shift (the nearest multiple of 15) and as
            // 35 with Shift at the release (the nearest multiple of 5).
            EXPECT_EQ(Record({P(200 + w / 4, 150), M(x, y), R(x, y, c.shift)}), c.lines);
            EXPECT_EQ(gestures.RotateIndex, -1);
            EXPECT_EQ(E(0).Rotation, c.rotation);
            EXPECT_EQ(last.Angle, c.rotation);
            // Each turn adds one undo step, and the count does not go above 5 in these checks.
            EXPECT_EQ(doc.Undo.UndoCount, std::min(steps + 1, 5));
        }
    }
}

// Each press lands on a canvas edge or corner; two moves of step and the release move that edge by
// 2 * step without any command line. (700, 250) on the right edge takes the right edge from 700 to
// 710, and (99, 99) moves both left and top by 10. In the last two cases the edge already at
// INT32_MIN or INT32_MAX stays there.
TEST_F(Gestures, CanvasEdgesAndCornersMoveWithoutALine) {
    const struct {
        int x, y;
        Handle handle;
        TRect canvas;
        TRect start = {100, 100, 700, 400};
        int step = 5;
    } cases[] = {{700, 250, Handle::Right, {100, 100, 710, 400}},
                 {400, 100, Handle::Top, {100, 110, 700, 400}},
                 {99, 99, Handle::TopLeft, {110, 110, 700, 400}},
                 {100, 400, Handle::BottomLeft, {110, 100, 700, 410}},
                 // An edge at the end of the coordinate range stays there.
                 {-2147483588, 250, Handle::Left, {kMin, 100, 700, 400}, {kMin, 100, 700, 400}, -30},
                 {2147483587, 250, Handle::Right, {100, 100, kMax, 400}, {100, 100, kMax, 400}, 30}};
    for (const auto& c : cases) {
        doc.CanvasRect = c.start;
        Record({P(c.x, c.y)});
        EXPECT_EQ(gestures.CanvasHandle, c.handle) << c.x << "," << c.y;
        const int x = c.x + 2 * c.step, y = c.y + 2 * c.step;
        EXPECT_EQ(Record({M(c.x + c.step, c.y + c.step), M(x, y), R(x, y)}), Lines{});
        EXPECT_EQ(doc.CanvasRect, c.canvas) << c.x << "," << c.y;
        EXPECT_TRUE(last.Relayout);
        EXPECT_TRUE(last.RefreshToolboxes);
        EXPECT_EQ(gestures.CanvasHandle, Handle::None);
    }
    // After the six canvas gestures the undo count is at kUndoDepth, and the edits were made
    // without history lines.
    EXPECT_TRUE(doc.EditedWithoutHistory);
    EXPECT_EQ(doc.Undo.UndoCount, kUndoDepth);
}

TEST_F(Gestures, ShapeToolsDrawFromPressToRelease) {
    // The template element supplies the colours, width and radius that each create line ends with:
    // 255 -1 2 6.
    TElement& t = E(kToolTemplate);
    t.LineColor = 255;
    t.FillColor = -1;
    t.LineWidth = 2;
    t.CornerRadius = 6;
    const struct {
        int tool;
        std::vector<Step> steps;
        Lines lines;
        TRect canvas = {100, 100, 700, 400};
    } cases[] = {
        {kFilledRectangle, {P(300, 200), M(250, 180), R(200, 160)}, {"create 4 300 200 200 160 255 -1 2 6"}},
        {kLine, {P(150, 150), M(160, 300), R(160, 300)}, {"create 2 150 150 160 300 255 -1 2 6"}},
        {kEllipse, {P(300, 200), R(300, 200)}, {}},  // a click draws nothing
        {kFilledRectangle,
         {P(kMin, kMin), M(0, 0), R(kMax, kMax)},
         {"create 4 -2147483648 -2147483648 2147483647 2147483647 255 -1 2 6"},
         {kMin, kMin, kMax, kMax}},
        {kRectangle, {P(50, 50), M(60, 60), R(60, 60)}, {}},  // outside the canvas the tool disarms
    };
    for (const auto& c : cases) {
        doc.CanvasRect = c.canvas;
        gestures.Tool = c.tool;
        doc.History.clear();
        const size_t count = size_t(doc.ElementCount);
        for (const Step& s : c.steps) {
            last = Do(s);
            // Checked only while a tool is armed, since a press outside the canvas disarms it.
            if (s.phase == Phase::Move && gestures.Tool) {
                EXPECT_EQ(last.Repaint, Paint::RubberBand);
            }
        }
        EXPECT_EQ(doc.History, c.lines) << c.tool;
        // Each recorded create line adds exactly one element; a click and a disarmed tool add
        // none.
        EXPECT_EQ(size_t(doc.ElementCount), count + c.lines.size()) << c.tool;
        EXPECT_FALSE(gestures.Drawing);
    }
    // After the cases the tool is disarmed, so each gesture drew with the tool set just before it.
    EXPECT_EQ(gestures.Tool, 0);
}

TEST_F(Gestures, TypedTextIsCommittedByTheNextPress) {
    gestures.Tool = kText;
    // The first press only places the text; nothing is recorded until the typed text exists.
    EXPECT_EQ(Record({P(120, 180), R(120, 180)}), Lines{});
    gestures.TypedText = "Hello you";
    // The next press anywhere commits it as three lines: the text, a move to the first press point
    // (120, 180), and the template font's style line; it also opens the text page and disarms the
    // tool.
    EXPECT_EQ(Record({P(400, 300)}), (Lines{"text Hello you", "move 120 180", StyleLine(E(kToolTemplate).Font)}));
    EXPECT_TRUE(last.TextCommitted);
    EXPECT_EQ(last.ShowProperties, kTextPage);
    EXPECT_EQ(gestures.Tool, 0);
    EXPECT_TRUE(gestures.TypedText.empty());
    EXPECT_EQ(E(0).Source, "Hello you");
}

TEST_F(Gestures, ResizingATextScalesItsFontAndALineKeepsToItsCorners) {
    RunCommand(doc, "text Hello");
    RunCommand(doc, "move 100 160");
    Paint();
    const TElement text = E(0);
    const int right = text.Left + text.Width, bottom = text.Top + text.Height;
    // Dragging the bottom-right corner of a text by (10, 10) records one style line whose first
    // number is the old height plus 10, and the font height becomes that value.
    const Lines lines = Record({P(right, bottom), M(right + 10, bottom + 10), R(right + 10, bottom + 10)});
    ASSERT_EQ(lines.size(), 1u);  // no "size" line for a text
    EXPECT_EQ(lines[0].rfind("style " + std::to_string(text.Height + 10) + " ", 0), 0u);
    EXPECT_EQ(E(0).Font.Height, text.Height + 10);

    // The line runs from (300, 200) to (400, 160), so its box is 100 x 40 and it rises from
    // bottom-left to top-right.
    ExecuteCommand(doc, "create 2 300 200 400 160 0 0 1 0", false);  // rising from bottom-left
    const int l = doc.Selected;
    Paint();
    // Dragging the bottom-right handle at (400, 200) by (20, 20) gives 120 x 60, and the ends keep
    // to their corners: the start at bottom-left (0, 60), the end at top-right (120, 0).
    EXPECT_EQ(Record({P(400, 200), M(420, 220), R(420, 220)}), Lines{"size 120 60 1"});
    EXPECT_EQ((std::pair{E(l).LineStart, E(l).LineEnd}), (std::pair{TPoint{0, 60}, TPoint{120, 0}}));
}

TEST_F(Gestures, EscapePutsAMoveBackAndStopsAResize) {
    const int i = Box(200, 150, 100, 100);
    doc.Selected = -1;
    Record({P(220, 170), M(240, 180)});
    EXPECT_EQ(E(i).Left, 220);
    // Escape during a move returns false and puts the box back at 200; the drag then goes on from
    // there, so the step from (240, 180) to (250, 180) leaves it at 210.
    EXPECT_FALSE(gestures.Cancel());
    EXPECT_EQ(E(i).Left, 200);
    EXPECT_EQ(Record({M(250, 180), R(250, 180)}), Lines{"move 210 150 0"});
    Paint();
    // The box is now 210..310 x 150..250, so (310, 250) is its bottom-right corner. Escape during
    // this resize returns true even with a line tool armed.
    Record({P(310, 250), M(320, 260)});  // handle 5
    gestures.Tool = kLine;
    EXPECT_TRUE(gestures.Cancel());
    EXPECT_EQ(Record({M(330, 270), R(330, 270)}), Lines{});
    // After Escape the later moves change nothing and record no line; the box keeps the 110 x 110
    // reached by the move to (320, 260).
    EXPECT_EQ((std::pair{E(i).Width, E(i).Height}), (std::pair{110, 110}));  // the size reached at Escape
}

TEST_F(Gestures, TakingAnotherElementSettlesTheToolboxFirst) {
    Box(100, 160, 40, 40);
    Box(200, 160, 40, 40);
    doc.Selected = 0;
    Paint();
    int selectedWhenSettled = -2;
    // The hook records the selection at the moment it runs; since that is still 0, the pending
    // edits are settled before the press takes element 1.
    gestures.SettlePendingEdits = [&] { selectedWhenSettled = doc.Selected; };
    Record({P(210, 170), R(210, 170)});
    EXPECT_EQ(selectedWhenSettled, 0);  // the edits belong to the element they were made on
    EXPECT_EQ(doc.Selected, 1);
}

}  // namespace
}  // namespace vesk
