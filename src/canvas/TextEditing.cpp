/*
 * Converts between a text element's stored source and the characters edited in place, and holds
 * the state of one such edit. The source is read as UTF-8, byte by byte when it is not valid, and
 * a flowing box's source also carries line breaks as backslash escapes. Begin takes the element's
 * source, Show writes the edited characters back into the element, Commit records a change as an
 * undo step and a text line, and Cancel and Abandon end without a record. Caret and Anchor are
 * indices into Text that bound the selection; Stops must hold Text.size() + 1 entries, one per
 * caret position, or the line moves and pointer placement fall back to the ends of the text.
 */
#include "canvas/TextEditing.h"

#include <cmath>
#include <limits>

#include "canvas/Geometry.h"
#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Undo.h"

namespace vesk {

namespace {

// One UTF-8 sequence at `at`, or nothing when it is not a valid one
// (overlong forms, surrogates and values past U+10FFFF included).
bool DecodeOne(std::string_view s, size_t& at, char32_t& out) {
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    const uint8_t b0 = byte(at);
    size_t n = 0;
    char32_t c = 0, least = 0;
    if (b0 < 0x80) {
        out = b0;
        ++at;
        return true;
    }
    // The lead byte fixes the count n of continuation bytes and the smallest value that count may
    // encode, so a value encoded in more bytes than it needs is refused as overlong.
    if ((b0 & 0xE0) == 0xC0)
        n = 1, c = b0 & 0x1F, least = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        n = 2, c = b0 & 0x0F, least = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        n = 3, c = b0 & 0x07, least = 0x10000;
    else
        return false;
    // The whole sequence, lead byte plus n continuation bytes, must fit before the end of the
    // view.
    if (at + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return false;
        c = (c << 6) | (byte(at + k) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out = c;
    at += n + 1;
    return true;
}

bool Blank(char32_t c) { return c == U' ' || c == U'\n'; }

// A character typing or pasting may put into the text: control characters
// go, line breaks stay in a box and become spaces elsewhere.
void AddTyped(std::u32string& out, char32_t c, bool box) {
    // CR, LF and the Unicode line and paragraph separators all count as line breaks.
    if (c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029) {
        out += box ? U'\n' : U' ';
    } else if (c == U'\t') {
        out += U' ';
    } else if (c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0)) {
        out += c;
    }
}

}  // namespace

std::u32string TextCharacters(std::string_view bytes) {
    std::u32string out;
    for (size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        // One invalid sequence anywhere makes the whole source be taken byte by byte, each byte
        // becoming the character of its value, so no byte is lost.
        if (!DecodeOne(bytes, at, c)) {
            out.clear();
            for (const char b : bytes) out += char32_t(uint8_t(b));
            return out;
        }
        out += c;
    }
    return out;
}

std::string Utf8Text(std::u32string_view characters) {
    std::string out;
    for (const char32_t c : characters) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u32string BoxTextCharacters(std::string_view source) {
    const std::u32string written = TextCharacters(source);
    std::u32string out;
    for (size_t i = 0; i < written.size(); ++i) {
        // Only a backslash before n or before another backslash is an escape: the source a\nb
        // reads as a, a line break and b, while a backslash before any other character stays as it
        // is.
        if (written[i] == U'\\' && i + 1 < written.size() && (written[i + 1] == U'n' || written[i + 1] == U'\\')) {
            out += written[i + 1] == U'n' ? U'\n' : U'\\';
            ++i;
        } else {
            out += written[i];
        }
    }
    return out;
}

std::string BoxTextSource(std::u32string_view characters) {
    std::u32string written;
    for (const char32_t c : characters) {
        // The inverse of BoxTextCharacters: a backslash is doubled so that a typed backslash
        // followed by n does not read back as a line break.
        if (c == U'\n')
            written += U"\\n";
        else if (c == U'\\')
            written += U"\\\\";
        else
            written += c;
    }
    return Utf8Text(written);
}

// ----- beginning and ending -----

bool TextEditing::Begin(Document& doc, int index) {
    if (!doc.IsValidIndex(index)) return false;
    const TElement& e = doc.Elements[index];
    if (e.Kind != kText || e.Deleted) return false;
    index_ = index;
    // Whether the box flows picks the escape-aware reading here and the matching writing in
    // Source.
    box_ = e.Box.Flows();
    sourceBefore_ = e.Source;
    Text = box_ ? BoxTextCharacters(e.Source) : TextCharacters(e.Source);
    original_ = Text;
    // The caret starts at the end of the text with nothing selected; Stops stay empty until
    // EditChanged lays them out.
    Caret = Anchor = Text.size();
    Stops.clear();
    return true;
}

bool TextEditing::StillEditing(const Document& doc) const {
    // The edit stays valid only while the element stays selected, keeps its kind and box mode, and
    // shows exactly what the edit last put there: the untouched source when nothing changed,
    // Source() otherwise, so a toolbox changing it ends the edit.
    if (!Active() || !doc.IsValidIndex(index_) || doc.Selected != index_) return false;
    const TElement& e = doc.Elements[index_];
    return e.Kind == kText && !e.Deleted && e.Box.Flows() == box_ &&
           (Text == original_ ? e.Source == sourceBefore_ : e.Source == Source());
}

void TextEditing::Abandon(Document& doc) {
    // A changed text was shown in the element without a history line, so the document is marked as
    // edited that way.
    if (Active() && Text != original_) doc.EditedWithoutHistory = true;
    Drop();
}

bool TextEditing::Commit(Document& doc) {
    if (!StillEditing(doc)) {
        Abandon(doc);
        return false;
    }
    // The index is taken before Drop ends the edit, for the steps that follow.
    const int index = index_;
    Drop();
    // The element already shows the text as it was when nothing changed.
    if (Text == original_) return false;
    // The undo step holds the element as the edit found it.
    Restore(doc, index);
    CaptureAndPush(doc);
    const std::string source = Source();
    const size_t lines = doc.History.size();
    RunCommand(doc, NewTextLine(source));
    if (doc.History.size() == lines) {
        // The same line as the last one (the same edit made again after an
        // undo) is dropped unexecuted: the element still takes the text.
        doc.Elements[index].Source = source;
        doc.Renderer().RefreshElement(doc, index);
        doc.EditedWithoutHistory = true;
    }
    return true;
}

void TextEditing::Cancel(Document& doc) {
    if (StillEditing(doc) && Text != original_) Restore(doc, index_);
    Drop();
}

// Only its text is put back: whatever else a toolbox changed meanwhile stays.
void TextEditing::Restore(Document& doc, int index) const {
    doc.Elements[index].Source = sourceBefore_;
    doc.Renderer().RefreshElement(doc, index);
}

std::string TextEditing::Source() const { return box_ ? BoxTextSource(Text) : Utf8Text(Text); }

void TextEditing::Show(Document& doc) const {
    if (!Active() || !doc.IsValidIndex(index_)) return;
    // While the text is unchanged the stored source is written back as it was, because decoding
    // and encoding again need not give the same bytes, e.g. for a source read byte by byte.
    doc.Elements[index_].Source = Text == original_ ? sourceBefore_ : Source();
    doc.Renderer().RefreshElement(doc, index_);
}

// ----- changing the characters -----

bool TextEditing::ReplaceSelection(std::u32string_view with) {
    const size_t from = SelectionStart(), to = SelectionEnd();
    // An empty selection with nothing to put in changes nothing and returns false; otherwise Text
    // abc with Anchor 1, Caret 3 and with X gives aX with the caret at 2.
    if (from == to && with.empty()) return false;
    Text.replace(from, to - from, with);
    Caret = Anchor = from + with.size();
    return true;
}

bool TextEditing::Insert(std::u32string_view characters) {
    std::u32string kept;
    for (size_t i = 0; i < characters.size(); ++i) {
        // A CR LF pair is one line break.
        if (characters[i] == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n') continue;
        AddTyped(kept, characters[i], box_);
    }
    if (kept.empty()) return false;
    return ReplaceSelection(kept);
}

bool TextEditing::LineBreak() { return box_ && ReplaceSelection(U"\n"); }

bool TextEditing::DeleteSelection() { return Caret != Anchor && ReplaceSelection({}); }

bool TextEditing::Backspace() {
    // Without a selection the character before the caret is selected and then deleted; at the
    // start nothing gets selected and false comes back.
    if (Caret == Anchor && Caret > 0) Anchor = Caret - 1;
    return DeleteSelection();
}

bool TextEditing::DeleteForward() {
    if (Caret == Anchor && Caret < Text.size()) Anchor = Caret + 1;
    return DeleteSelection();
}

std::u32string TextEditing::SelectedText() const {
    return Text.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

// ----- the caret -----

size_t TextEditing::StopOnLine(size_t from, int lineStep) const {
    // Without one stop per position an up move goes to the start and a down move to the end.
    if (Stops.size() != Text.size() + 1) return lineStep < 0 ? 0 : Text.size();
    const CaretStop here = Stops[from];
    // The nearest line above or below, then its stop nearest in x.
    int64_t lineTop = 0;
    bool found = false;
    // Finds the Top of the nearest line in the step's direction: the largest Top above the caret's
    // line or the smallest Top below it.
    for (const CaretStop& s : Stops) {
        const bool beyond = lineStep < 0 ? s.Top < here.Top : s.Top > here.Top;
        if (beyond && (!found || (lineStep < 0 ? s.Top > lineTop : s.Top < lineTop))) {
            lineTop = s.Top;
            found = true;
        }
    }
    // From the first or last line the caret jumps to the start or the end of the text.
    if (!found) return lineStep < 0 ? 0 : Text.size();
    size_t best = from;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < Stops.size(); ++i) {
        if (Stops[i].Top != lineTop) continue;
        const int64_t d = std::llabs(int64_t(Stops[i].X) - here.X);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

void TextEditing::MoveCaret(CaretMove move, bool extend) {
    const bool laidOut = Stops.size() == Text.size() + 1;
    size_t to = Caret;
    switch (move) {
    case CaretMove::Left:
        // Without Shift a selection collapses to its start, as Right collapses it to its end,
        // instead of moving one further.
        if (!extend && Caret != Anchor)
            to = SelectionStart();
        else if (Caret > 0)
            to = Caret - 1;
        break;
    case CaretMove::Right:
        if (!extend && Caret != Anchor)
            to = SelectionEnd();
        else if (Caret < Text.size())
            to = Caret + 1;
        break;
    case CaretMove::Up: to = StopOnLine(Caret, -1); break;
    case CaretMove::Down: to = StopOnLine(Caret, 1); break;
    case CaretMove::LineStart:
        to = Caret;
        if (!laidOut) to = 0;
        while (laidOut && to > 0 && Stops[to - 1].Top == Stops[Caret].Top) --to;
        break;
    case CaretMove::LineEnd:
        to = Caret;
        if (!laidOut) to = Text.size();
        while (laidOut && to < Text.size() && Stops[to + 1].Top == Stops[Caret].Top) ++to;
        break;
    case CaretMove::TextStart: to = 0; break;
    case CaretMove::TextEnd: to = Text.size(); break;
    }
    Caret = to;
    if (!extend) Anchor = Caret;
}

void TextEditing::SelectAll() {
    Anchor = 0;
    Caret = Text.size();
}

void TextEditing::SelectWord() {
    size_t from = Caret, to = Caret;
    while (from > 0 && !Blank(Text[from - 1])) --from;
    while (to < Text.size() && !Blank(Text[to])) ++to;
    Anchor = from;
    Caret = to;
}

size_t TextEditing::NearestStop(const Document& doc, TPoint work) const {
    if (Stops.size() != Text.size() + 1 || !doc.IsValidIndex(index_)) return Text.size();
    const TElement& e = doc.Elements[index_];
    // The point turned back into the unturned box.
    const TPointF p = ElementCorner(e, double(work.X) - e.Left, double(work.Y) - e.Top, -double(e.Rotation));
    const double x = double(p.x) - e.Left, y = double(p.y) - e.Top;
    size_t best = Text.size();
    double bestLine = std::numeric_limits<double>::max(), bestX = bestLine;
    for (size_t i = 0; i < Stops.size(); ++i) {
        const CaretStop& s = Stops[i];
        // A stop's line spans Top to Bottom and a point inside it has line distance 0, so the
        // nearest line wins first and the nearest x within it second, with ties going to the
        // lowest index.
        const double line = y < s.Top ? s.Top - y : y > s.Bottom ? y - s.Bottom : 0;
        const double across = std::fabs(x - s.X);
        if (line < bestLine || (line == bestLine && across < bestX)) best = i, bestLine = line, bestX = across;
    }
    return best;
}

void TextEditing::PressAt(const Document& doc, TPoint work, bool extend) {
    Caret = NearestStop(doc, work);
    if (!extend) Anchor = Caret;
}

// Unlike PressAt the anchor stays, so dragging extends the selection from the press.
void TextEditing::DragTo(const Document& doc, TPoint work) { Caret = NearestStop(doc, work); }

}  // namespace vesk
