#pragma once
// The mouse on the canvas, without a window: select, move, resize, rotate,
// drag a canvas edge or corner, and the rubber band of the shape tools.
// The window turns its mouse events into GestureEvents and does what each
// answer asks (repaint, show the cursor, refresh the toolboxes, ...); the
// document changes and the lines recorded happen here. Plain C++, no Qt.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "canvas/Geometry.h"
#include "canvas/TextEditing.h"
#include "document/Document.h"

namespace vesk {

enum class MouseButton { Left, Right, Other };

struct GestureEvent {
    MouseButton Button = MouseButton::Left;
    bool Shift = false;
    TPoint View;  // WorkBitmap pixel of the view, where the handle squares are
    TPoint Work;  // work-bitmap point: element boxes and the canvas
};

enum class PointerShape {
    Arrow,
    PointingHand,
    ClosedHand,
    Cross,
    SizeHorizontal,  // the handles and canvas edges: left, right
    SizeVertical,    // bottom, top
    SizeFDiagonal,   // top-left, bottom-right
    SizeBDiagonal,   // bottom-left, top-right
    IBeam,           // over the text being edited
};

enum class Paint {
    None,
    Canvas,      // repaint the canvas
    RubberBand,  // repaint it with the shape being drawn on top (DownPos to CurPos)
};

// What the window does after an event, in this order.
struct GestureResult {
    Paint Repaint = Paint::None;
    bool Relayout = false;           // the canvas changed: lay the view out again (that repaints too)
    bool UpdateCursor = false;       // after painting, show CursorAt(the event)
    std::optional<TPoint> Position;  // the pointer relative to the canvas, for the status bar
    std::optional<int> Angle;        // the angle a turn ended at, for the status bar
    bool RefreshToolboxes = false;
    bool TextCommitted = false;         // the typed text became an element: the palette disarms
    std::optional<int> ShowProperties;  // the Properties toolbox near the selection, on this page (-1 as it was)
};

// A key while a text is edited in place, as the window reads it.
enum class EditKey {
    Character,  // and pasting: Characters are typed
    Backspace,
    Delete,
    Cut,  // the selected characters go (the window has copied them)
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Enter,
    Escape,
    SelectAll,
    Other,
};
struct EditKeyPress {
    EditKey Key = EditKey::Other;
    bool Shift = false;
    bool Ctrl = false;
    std::u32string Characters;  // EditKey::Character: what the key types
};

// The Properties toolbox's page for texts.
inline constexpr int kTextPage = 1;

class CanvasGestures {
public:
    // `paintedHandles` are the selection's handle squares as last painted:
    // a press takes the squares the user sees.
    CanvasGestures(Document& doc, const std::array<TRect, kHandleCount>& paintedHandles)
        : doc_(doc), painted_(paintedHandles) {}

    // Called when a press takes another element, with the previous one still
    // selected: the Properties toolbox settles its pending edits. Optional.
    std::function<void()> SettlePendingEdits;

    GestureResult Press(const GestureEvent& event);
    GestureResult Move(const GestureEvent& event);
    GestureResult Release(const GestureEvent& event);
    // The second press of a double click, after Press: on the selected text
    // just taken it starts editing it in place, caret under the pointer; in
    // the text being edited it selects the word there.
    GestureResult DoubleClick(const GestureEvent& event);
    // The cursor over the point: the text being edited, the handles, then
    // the canvas border, the selection's frame, a dragged or takeable
    // element, else the arrow.
    PointerShape CursorAt(const GestureEvent& event) const;

    // Escape: the tool disarms, a move or turn goes back to where it started,
    // a resize stops where it is, typing and the band are dropped. True when
    // a tool was armed.
    bool Cancel();
    // The typed text becomes an element at the press point (three lines:
    // "text", "move", "style" in the template's face, and "textbox" when a
    // box was drawn) and the tool disarms.
    GestureResult CommitTypedText();
    // Typing with the text tool: characters, a line break (in a box only;
    // false elsewhere) and the removal of the last character.
    void TypeCharacters(const std::u32string& characters);
    bool TypeLineBreak();
    void TypeBackspace();

    // In-place editing of a text element. `CaretStops` lays out where the
    // caret may stand in element `index` showing `text` (see TextEditing);
    // without it the caret stays at the ends.
    std::function<std::vector<CaretStop>(const Document&, int index, const std::u32string& text)> CaretStops;
    // Starts editing the text element `index` (Enter on a selected text);
    // false when it is no editable text.
    bool StartEditing(int index);
    // A key while editing: false when no edit is under way (the key is the
    // window's). Escape cancels, Enter commits (Ctrl+Enter in a box, where
    // Enter and Shift+Enter break the line).
    bool EditKeyDown(const EditKeyPress& key, GestureResult& result);
    // The edit's text changed: the element shows it, the caret is laid out.
    void EditChanged();
    // Ends an edit under way, recording it when the text changed.
    GestureResult CommitEdit();
    TextEditing Editing;
    bool SelectingText = false;  // the mouse is selecting characters of the edited text

    // The state of the gestures, which the repaint shows and the keys share.
    int Tool = 0;                        // the armed palette tool: 0 none, kText, kLine..kFilledEllipse
    std::string TypedText;               // what the text tool has typed so far (a box's with its "\n")
    bool DrawingTextBox = false;         // the text tool's press is being dragged into a box
    TPoint TypedBox;                     // the box the typed text flows in (width 0: one line)
    bool Drawing = false;                // a shape tool's band is being drawn
    int MoveIndex = -1;                  // element being moved
    Handle ResizeHandle = Handle::None;  // handle of the selection being dragged
    Handle CanvasHandle = Handle::None;  // canvas edge or corner being dragged
    int RotateIndex = -1;                // element being turned
    TPoint DownPos;                      // work-bitmap point of the press
    TPoint LastPos;                      // view pixel of the last event: moves go by its difference
    TPoint CurPos;                       // work-bitmap point of the last event

private:
    // One function a gesture and phase. A press on no handle and off the
    // selection's frame selects, and starts a move or a canvas edge drag.
    GestureResult PressShape();
    GestureResult PressText();
    GestureResult PressHandle(const GestureEvent& event, Handle handle);
    GestureResult PressRotate();
    GestureResult PressSelect(const GestureEvent& event);
    GestureResult PressWhileEditing(const GestureEvent& event);
    void DragElement(int64_t dx, int64_t dy);
    void DragResize(int64_t dx, int64_t dy);
    void DragCanvasEdge(int64_t dx, int64_t dy);
    GestureResult ReleaseCanvasEdge();
    GestureResult ReleaseShape(TPoint up);
    GestureResult ReleaseTextBox(TPoint up);
    GestureResult ReleaseResize(bool moved);
    GestureResult ReleaseBoxResize(int index);
    GestureResult ReleaseRotate(bool shift);
    GestureResult ReleaseMove(TPoint up, bool moved);

    Handle HandleUnder(TPoint view) const;
    bool ShapeTool() const;

    Document& doc_;
    const std::array<TRect, kHandleCount>& painted_;
};

}  // namespace vesk
