#pragma once
// A text element edited in place on the canvas: its characters, the caret
// and the selection, moved by keys and the mouse. The window hands it keys,
// clipboard text and the caret stops the renderer lays out, and draws what
// it holds; the element shows the text being edited as it goes, and a
// commit records it as one "newtext" line and one undo step. Plain C++, no Qt.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/Document.h"

namespace vesk {

// Where the caret stands before a character (or after the last one), in
// element-local pixels of the unturned box: a vertical stroke from Top to
// Bottom at X. One line's stops share their Top.
struct CaretStop {
    int32_t X = 0;
    int32_t Top = 0;
    int32_t Bottom = 0;
    friend bool operator==(const CaretStop&, const CaretStop&) = default;
};

// The characters of a command-language text: UTF-8 when it is valid UTF-8,
// otherwise Latin-1 (one character a byte), as the renderer reads it.
std::u32string TextCharacters(std::string_view bytes);
std::string Utf8Text(std::u32string_view characters);
// A box text carries a line break as the two characters "\n" and a
// backslash as "\\"; these turn its text into characters and back.
std::u32string BoxTextCharacters(std::string_view source);
std::string BoxTextSource(std::u32string_view characters);

enum class CaretMove { Left, Right, Up, Down, LineStart, LineEnd, TextStart, TextEnd };

class TextEditing {
public:
    bool Active() const { return index_ >= 0; }
    int Index() const { return index_; }
    // A box text: line breaks may be typed.
    bool InBox() const { return box_; }

    // Starts editing element `index` (a text that is not deleted) with the
    // caret after its last character; false when it cannot be edited.
    bool Begin(Document& doc, int index);
    // The element is still the one being edited (a toolbox may have
    // reordered, deleted or deselected it meanwhile).
    bool StillEditing(const Document& doc) const;
    // Ends the edit: recorded when the text changed (true), else nothing.
    bool Commit(Document& doc);
    // Ends the edit and gives the element back its text as it was.
    void Cancel(Document& doc);
    // Forgets the edit, leaving the element as it is (with the edited text,
    // when it was changed: the document then counts as changed).
    void Abandon(Document& doc);
    // Forgets the edit without a word (the document was replaced).
    void Drop() { index_ = -1; }

    // Typing and pasting: replaces the selection. Control characters are
    // left out; a line break stays only in a box (elsewhere it is a space).
    // True when the text changed.
    bool Insert(std::u32string_view characters);
    bool LineBreak();
    bool Backspace();
    bool DeleteForward();
    // The selected characters are taken out (cut): true when there were any.
    bool DeleteSelection();
    void MoveCaret(CaretMove move, bool extend);
    void SelectAll();
    // The run of non-blank characters around the caret.
    void SelectWord();
    // The mouse, at a work-bitmap point: a press places the caret (Shift
    // extends the selection), a drag extends it.
    void PressAt(const Document& doc, TPoint work, bool extend);
    void DragTo(const Document& doc, TPoint work);

    std::u32string SelectedText() const;
    size_t SelectionStart() const { return std::min(Caret, Anchor); }
    size_t SelectionEnd() const { return std::max(Caret, Anchor); }
    // The text as the element's Source carries it.
    std::string Source() const;
    // Writes the text into the element and has it drawn again.
    void Show(Document& doc) const;

    std::u32string Text;
    size_t Caret = 0;   // before character Caret
    size_t Anchor = 0;  // the other end of the selection (Caret: none)
    // Stops 0..Text.size(), laid out by the renderer after each change;
    // fewer stops than that (none yet) put the caret at the start.
    std::vector<CaretStop> Stops;

private:
    size_t NearestStop(const Document& doc, TPoint work) const;
    size_t StopOnLine(size_t from, int lineStep) const;
    bool ReplaceSelection(std::u32string_view with);
    void Restore(Document& doc, int index) const;

    int index_ = -1;
    bool box_ = false;
    std::u32string original_;
    std::string sourceBefore_;  // the element's text as the edit found it
};

}  // namespace vesk
