// The command interpreter: one line at a time against the element table.
#include "document/Commands.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "document/FileIO.h"
#include "document/Saturate.h"
#include "document/Tokens.h"

namespace vesk {

namespace {

using Tokens = std::vector<std::string_view>;

// One execution: the line, its tokens and the document.
struct Call {
    Document& doc;
    std::string_view line;
    const Tokens& t;
    bool interactive;

    bool Has(size_t i) const { return i < t.size(); }
    int32_t Int(size_t i) const { return Has(i) ? ParseInt(t[i]) : 0; }
    // A colour at token i: a number, or "#RRGGBB".
    int32_t Color(size_t i) const { return Has(i) ? ParseColor(t[i]) : 0; }
    // The number at token i, taken as the nearest end of lo..hi beyond it.
    int32_t Within(size_t i, int32_t lo, int32_t hi) const { return std::clamp(Int(i), lo, hi); }
    // The optional index at token i, else the selection.
    int Target(size_t i) const { return Has(i) ? Int(i) : doc.Selected; }
    bool Valid(int index) const { return doc.IsValidIndex(index); }
    TElement& E(int index) const { return doc.Elements[index]; }
    bool TableFull() const { return doc.ElementCount >= kMaxElements; }
};

CommandResult Missing(Call& c) {
    c.doc.Host().ShowMessage("Missing argument in command \"" + std::string(c.line) + "\"");
    return CommandResult::Abandoned;
}

// ----- structural verbs -----

CommandResult Load(Call& c) {
    if (c.TableFull()) return CommandResult::Done;
    const std::string path(TrimBlanks(RestOfLine(c.line, 4)));
    Document& d = c.doc;
    try {
        if (InitElement(d, d.ElementCount, kPicture, path, c.interactive)) {
            d.Selected = d.ElementCount;
            ++d.ElementCount;
        }
    } catch (const std::exception& e) {
        d.Host().ShowMessage(e.what());
    }
    return CommandResult::Done;
}

// "font PATH": the font file's families for the texts that follow.
CommandResult Font(Call& c) {
    const std::string path(TrimBlanks(RestOfLine(c.line, 4)));
    if (path.empty()) return Missing(c);
    AddProjectFont(c.doc, path);
    return CommandResult::Done;
}

CommandResult Select(Call& c) {
    if (!c.Has(1)) return CommandResult::Done;
    const int n = c.Int(1);
    // An index outside the table (only a hand-written project can hold one)
    // is ignored rather than leaving the selection on an unused entry.
    if (n == -1 || c.Valid(n)) c.doc.Selected = n;
    return CommandResult::Done;
}

CommandResult Delete(Call& c) {
    const int n = c.Target(1);
    if (!c.Valid(n)) return CommandResult::Done;
    c.E(n).Deleted = true;
    c.doc.Selected = -1;
    return CommandResult::Done;
}

// A copy is read from its own path, never from a picture block of the
// package being opened: each block belongs to a "load" line. The blocks
// not yet taken are hidden while this object lives.
class BlocksHidden {
public:
    explicit BlocksHidden(Document& d) : d_(d), count_(d.EmbeddedCount) {
        d.EmbeddedCount = std::min(d.EmbeddedCount, d.NextEmbedded);
    }
    ~BlocksHidden() { d_.EmbeddedCount = count_; }
    BlocksHidden(const BlocksHidden&) = delete;
    BlocksHidden& operator=(const BlocksHidden&) = delete;

private:
    Document& d_;
    int32_t count_;
};

CommandResult Duplicate(Call& c) {
    Document& d = c.doc;
    if (c.TableFull()) return CommandResult::Done;
    if (!c.Has(1)) return Missing(c);
    const int n = c.Int(1);
    if (!c.Valid(n)) return CommandResult::Done;
    const int copy = d.ElementCount;
    const TElement original = d.Elements[n];
    {
        const BlocksHidden hidden(d);
        if (!InitElement(d, copy, original.Kind, original.Source, false)) return CommandResult::Done;
    }
    // The copy takes the original's pictures too: its own were made from the
    // original's first "create" line or read afresh, and a replay composes
    // the copy's final picture from them once every line has run.
    TElement taken = original;
    taken.LoadedPath = d.Elements[copy].LoadedPath;
    taken.Deleted = false;
    taken.Left = SaturatingAdd(taken.Left, d.DuplicateOffset.X);
    taken.Top = SaturatingAdd(taken.Top, d.DuplicateOffset.Y);
    d.Elements[copy] = std::move(taken);
    if (c.interactive) d.Selected = copy;
    ++d.ElementCount;
    return CommandResult::Done;
}

// Moves record `from` to index `to`, shifting the records between.
void MoveRecord(Document& d, int from, int to) {
    TElement taken = std::move(d.Elements[from]);
    if (from < to)
        for (int i = from; i < to; ++i) d.Elements[i] = std::move(d.Elements[i + 1]);
    else
        for (int i = from; i > to; --i) d.Elements[i] = std::move(d.Elements[i - 1]);
    d.Elements[to] = std::move(taken);
}

CommandResult ToFront(Call& c) {
    if (!c.Has(1)) return Missing(c);
    Document& d = c.doc;
    const int n = c.Int(1);
    if (n < 0 || n >= d.ElementCount - 1) return CommandResult::Done;
    MoveRecord(d, n, d.ElementCount - 1);
    d.Selected = d.ElementCount - 1;
    return CommandResult::Done;
}

CommandResult ToBack(Call& c) {
    if (!c.Has(1)) return Missing(c);
    Document& d = c.doc;
    const int n = c.Int(1);
    if (n <= 0 || n >= d.ElementCount) return CommandResult::Done;
    MoveRecord(d, n, 0);
    d.Selected = 0;
    return CommandResult::Done;
}

CommandResult BringClose(Call& c) {
    if (!c.Has(1)) return Missing(c);
    Document& d = c.doc;
    const int n = c.Int(1);
    if (n < 0 || n >= d.ElementCount - 1) return CommandResult::Done;
    int j = n + 1;
    while (j < d.ElementCount && d.Elements[j].Deleted) ++j;
    if (j < d.ElementCount) {
        SwapElements(d, n, j);
        d.Selected = j;
    }
    return CommandResult::Done;
}

CommandResult SendFar(Call& c) {
    if (!c.Has(1)) return Missing(c);
    Document& d = c.doc;
    const int n = c.Int(1);
    if (n <= 0 || n >= d.ElementCount) return CommandResult::Done;
    int j = n - 1;
    while (j >= 0 && d.Elements[j].Deleted) --j;
    if (j >= 0) {
        SwapElements(d, j, n);
        d.Selected = j;
    }
    return CommandResult::Done;
}

CommandResult Canvas(Call& c) {
    if (!c.Has(4)) return CommandResult::Done;
    c.doc.CanvasRect = TRect{c.Int(1), c.Int(2), c.Int(3), c.Int(4)};
    return CommandResult::Done;
}

CommandResult Text(Call& c) {
    Document& d = c.doc;
    if (c.TableFull() || !c.Has(1) || c.t[1].empty()) return CommandResult::Done;
    const std::string text(TrimBlanks(RestOfLine(c.line, 4)));
    InitElement(d, d.ElementCount, kText, text, c.interactive);
    ++d.ElementCount;
    TElement& e = d.Elements[d.ElementCount - 1];
    e.Left = SaturatingAdd(d.CanvasRect.Left, 30);
    e.Top = SaturatingAdd(d.CanvasRect.Top, 30);
    // Provisional size in the default face at 32 pixels; the "style" line
    // that follows measures it again in the element's own font.
    TText provisional;
    provisional.Height = 32;
    const TPoint extent = d.Renderer().MeasureText(text, provisional);
    e.Width = extent.X;
    e.Height = extent.Y;
    e.Deleted = false;
    d.Selected = d.ElementCount - 1;
    return CommandResult::Done;
}

CommandResult Create(Call& c) {
    Document& d = c.doc;
    if (c.TableFull()) return CommandResult::Done;
    if (!c.Has(1) || c.t[1].empty()) return Missing(c);  // no kind at all
    // A malformed shape line shows its message in InitElement; it counts as
    // abandoned so that it is neither recorded nor replayed past.
    const int kind = c.Int(1);
    const bool shape = (kind & 0xFF) >= kLine && (kind & 0xFF) <= kFilledEllipse;
    if (InitElement(d, d.ElementCount, kind, std::string(c.line), c.interactive)) {
        d.Selected = d.ElementCount;
        ++d.ElementCount;
        return CommandResult::Done;
    }
    const bool malformed = shape && (c.t.size() < 8 || c.t.size() == 9);
    return malformed ? CommandResult::Abandoned : CommandResult::Done;
}

// ----- the looks of a text -----

// The numbers a look verb needs (the optional index follows them).
constexpr size_t kStyleArgs = 6;
constexpr size_t kTextBoxArgs = 4;
constexpr size_t kPairArgs = 2;  // textfit, textspacing, outline

struct Look {
    std::string_view word;
    size_t args;
    bool selected;  // on the selection only, no index
};
constexpr Look kLooks[] = {
    {"style", kStyleArgs, true},       {"textbox", kTextBoxArgs, false}, {"textfit", kPairArgs, false},
    {"textspacing", kPairArgs, false}, {"outline", kPairArgs, false},
};

// The text a look line draws, its numbers all there; -1 for other lines.
int LookTarget(const Call& c) {
    for (const Look& look : kLooks) {
        if (c.t[0] != look.word) continue;
        if (!c.Has(look.args)) return -1;
        const int n = look.selected ? c.doc.Selected : c.Target(look.args + 1);
        return c.Valid(n) && c.E(n).Kind == kText ? n : -1;
    }
    return -1;
}

// A look line's drawing: held while a replay holds the drawings of texts.
void DrawLooks(Call& c, int n) {
    if (c.doc.HoldsTextDraws && c.E(n).Kind == kText) {
        c.doc.HeldTextDraw = n;
        return;
    }
    c.doc.Renderer().RenderElement(c.doc, n);
}

// ----- property verbs -----

CommandResult Move(Call& c) {
    const int n = c.Target(3);
    if (!c.Valid(n)) return CommandResult::Done;
    if (!c.Has(2)) return Missing(c);
    c.E(n).Left = c.Int(1);
    c.E(n).Top = c.Int(2);
    return CommandResult::Done;
}

CommandResult Size(Call& c) {
    const int n = c.Target(3);
    if (!c.Valid(n)) return CommandResult::Done;
    if (!c.Has(2)) return Missing(c);
    TElement& e = c.E(n);
    e.Width = c.Int(1);
    e.Height = c.Int(2);
    // A scalable or fitted picture is made again at its new size.
    if (e.MadeAtItsBox()) c.doc.Renderer().RefreshElement(c.doc, n);
    return CommandResult::Done;
}

CommandResult Rot(Call& c) {
    const int n = c.Target(2);
    if (!c.Valid(n)) return CommandResult::Done;
    if (!c.Has(1)) return Missing(c);
    c.E(n).Rotation = c.Int(1);
    c.doc.Renderer().RefreshElement(c.doc, n);
    return CommandResult::Done;
}

CommandResult Lock(Call& c) {
    const int n = c.Target(1);
    if (c.Valid(n)) c.E(n).Locked = !c.E(n).Locked;
    return CommandResult::Done;
}

CommandResult Hide(Call& c) {
    const int n = c.Target(1);
    if (c.Valid(n)) c.E(n).Visible = !c.E(n).Visible;
    return CommandResult::Done;
}

CommandResult Shadow(Call& c) {
    const int n = c.Target(5);
    if (!c.Valid(n)) return CommandResult::Done;
    if (!c.Has(4)) return Missing(c);
    TElement& e = c.E(n);
    e.ShadowOffsetX = c.Int(1);
    e.ShadowOffsetY = c.Int(2);
    e.ShadowBlur = c.Int(3);
    e.ShadowColor = c.Color(4);
    e.ShadowOn = true;
    c.doc.Renderer().UpdateShadow(c.doc, n);
    return CommandResult::Done;
}

CommandResult ShadowOff(Call& c) {
    const int n = c.Target(1);
    if (c.Valid(n)) c.E(n).ShadowOn = false;
    return CommandResult::Done;
}

CommandResult Style(Call& c) {
    const int n = c.doc.Selected;
    if (!c.Valid(n)) return CommandResult::Done;
    if (!c.Has(kStyleArgs)) return Missing(c);
    TText& f = c.E(n).Font;
    f.Height = c.Int(1);
    f.Color = c.Color(2);
    f.Bold = c.Int(3) == 1;
    f.Italic = c.Int(4) == 1;
    f.Underline = c.Int(5) == 1;
    f.Name = FontNameFromToken(c.t[6]);
    DrawLooks(c, n);
    return CommandResult::Done;
}

CommandResult Gradient(Call& c) {
    const int n = c.Target(6);
    if (!c.Valid(n)) return CommandResult::Done;
    if (!c.Has(4)) return Missing(c);
    TElement& e = c.E(n);
    e.GradientType = c.Int(1);
    e.Font.Color = c.Color(2);
    e.GradientColor = c.Color(3);
    e.GradientAngle = c.Int(4);
    if (c.Has(5)) e.GradientScale = c.Int(5);
    c.doc.Renderer().RenderElement(c.doc, n);
    return CommandResult::Done;
}

CommandResult Opacity(Call& c) {
    const int n = c.Target(2);
    if (!c.Valid(n)) return CommandResult::Done;
    if (!c.Has(1)) return Missing(c);
    c.E(n).Opacity = uint8_t(uint32_t(c.Int(1)) & 0xFF);
    c.doc.Renderer().RefreshElement(c.doc, n);
    return CommandResult::Done;
}

CommandResult ShapeStyle(Call& c) {
    const int n = c.Target(5);
    if (!c.Valid(n) || !IsDrawnKind(c.E(n).Kind)) return CommandResult::Done;
    if (!c.Has(4)) return Missing(c);
    TElement& e = c.E(n);
    e.LineColor = c.Color(1);
    e.FillColor = c.Color(2);
    e.LineWidth = c.Int(3);
    e.CornerRadius = c.Int(4);
    c.doc.Renderer().RenderElement(c.doc, n);
    return CommandResult::Done;
}

CommandResult NewText(Call& c) {
    const int n = c.doc.Selected;
    if (!c.Valid(n)) return CommandResult::Done;
    c.E(n).Source = std::string(RestOfLine(c.line, 8));
    c.doc.Renderer().RefreshElement(c.doc, n);
    return CommandResult::Done;
}

CommandResult Hsl(Call& c) {
    const int n = c.Target(4);
    if (!c.Valid(n)) return CommandResult::Done;
    if (!c.Has(3)) return Missing(c);
    TElement& e = c.E(n);
    e.Hue = c.Int(1);
    e.Saturation = c.Int(2);
    e.Lightness = c.Int(3);
    c.doc.Renderer().RefreshElement(c.doc, n);
    return CommandResult::Done;
}

// ----- the box of a text -----

// A verb of `count` numbers on a text's box, then the optional index: `set`
// writes them. Other kinds have no box and ignore these verbs.
template <class Set>
CommandResult BoxVerb(Call& c, size_t count, Set set) {
    const int n = c.Target(count + 1);
    if (!c.Valid(n) || c.E(n).Kind != kText) return CommandResult::Done;
    if (!c.Has(count)) return Missing(c);
    set(c.E(n).Box);
    DrawLooks(c, n);
    return CommandResult::Done;
}

CommandResult TextBox(Call& c) {
    return BoxVerb(c, kTextBoxArgs, [&c](TTextBox& b) {
        b.Width = c.Within(1, 0, kMaxTextBoxSide);
        b.Height = c.Within(2, 0, kMaxTextBoxSide);
        b.HAlign = c.Within(3, 0, 3);
        b.VAlign = c.Within(4, 0, 2);
    });
}

CommandResult TextFit(Call& c) {
    return BoxVerb(c, kPairArgs, [&c](TTextBox& b) {
        b.FitMinHeight = c.Within(1, -kMaxTextBoxSide, kMaxTextBoxSide);
        b.MaxLines = c.Within(2, 0, kMaxTextBoxSide);
    });
}

CommandResult TextSpacing(Call& c) {
    return BoxVerb(c, kPairArgs, [&c](TTextBox& b) {
        b.LineHeight = c.Within(1, kMinTextLineHeight, kMaxTextLineHeight);
        b.LetterSpacing = c.Within(2, -kMaxLetterSpacing, kMaxLetterSpacing);
    });
}

CommandResult Outline(Call& c) {
    return BoxVerb(c, kPairArgs, [&c](TTextBox& b) {
        b.OutlineWidth = c.Within(1, 0, kMaxOutlineWidth);
        b.OutlineColor = c.Color(2);
    });
}

// ----- how a picture fills its box -----

// A verb of `count` numbers on a picture, then the optional index: `set`
// writes them. Other kinds ignore these verbs.
template <class Set>
CommandResult PictureVerb(Call& c, size_t count, Set set) {
    const int n = c.Target(count + 1);
    if (!c.Valid(n) || c.E(n).Kind != kPicture) return CommandResult::Done;
    if (!c.Has(count)) return Missing(c);
    set(c.E(n));
    c.doc.Renderer().RefreshElement(c.doc, n);
    return CommandResult::Done;
}

CommandResult Fit(Call& c) {
    return PictureVerb(c, 3, [&c](TElement& e) {
        e.FitMode = c.Within(1, kFitStretch, kFitCover);
        e.FocusX = c.Within(2, 0, kMaxFocus);
        e.FocusY = c.Within(3, 0, kMaxFocus);
    });
}

CommandResult Corners(Call& c) {
    return PictureVerb(c, 1, [&c](TElement& e) { e.ClipRadius = c.Within(1, kClipEllipse, kMaxClipRadius); });
}

struct Verb {
    std::string_view word;
    CommandResult (*run)(Call&);
};

constexpr Verb kVerbs[] = {
    {"load", Load},
    {"select", Select},
    {"move", Move},
    {"rot", Rot},
    {"size", Size},
    {"delete", Delete},
    {"dublicate", Duplicate},
    {"tofront", ToFront},
    {"bringclose", BringClose},
    {"sendfar", SendFar},
    {"toback", ToBack},
    {"canvas", Canvas},
    {"text", Text},
    {"lock", Lock},
    {"hide", Hide},
    {"shadow", Shadow},
    {"shadowoff", ShadowOff},
    {"style", Style},
    {"create", Create},
    {"gradient", Gradient},
    {"opacity", Opacity},
    {"shape_style", ShapeStyle},
    {"newtext", NewText},
    {"hsl", Hsl},
    {"textbox", TextBox},
    {"textfit", TextFit},
    {"textspacing", TextSpacing},
    {"outline", Outline},
    {"fit", Fit},
    {"corners", Corners},
    {"font", Font},
};

void DrawHeld(Document& doc) {
    const int n = doc.HeldTextDraw;
    doc.HeldTextDraw = -1;
    if (doc.IsValidIndex(n)) doc.Renderer().RenderElement(doc, n);
}

}  // namespace

HeldTextDraws::HeldTextDraws(Document& doc) : doc_(doc), wasHolding_(doc.HoldsTextDraws) { doc.HoldsTextDraws = true; }

void HeldTextDraws::Finish() {
    DrawHeld(doc_);
    doc_.HoldsTextDraws = wasHolding_;
}

void SettleHeldDraw(Document& doc, const std::string& next) {
    if (doc.HeldTextDraw < 0) return;
    const std::string line = NulsAsSpaces(next);
    const Tokens tokens = Tokenize(line);
    const Call call{doc, line, tokens, false};
    if (tokens.empty() || line.find_first_of("\r\n") != std::string::npos || LookTarget(call) != doc.HeldTextDraw)
        DrawHeld(doc);
}

CommandResult ExecuteCommand(Document& doc, const std::string& raw, bool interactive) {
    SettleHeldDraw(doc, raw);
    // A NUL separates tokens like a space; a line break inside a line could
    // smuggle a second command into a saved project, so such a line is refused.
    const std::string line = NulsAsSpaces(raw);
    const Tokens tokens = Tokenize(line);
    const bool broken = line.find_first_of("\r\n") != std::string::npos;
    if (tokens.empty() || broken) {
        doc.Host().ShowMessage(tokens.empty() ? "Empty command line" : "A command line cannot hold a line break");
        return CommandResult::Abandoned;
    }
    Call call{doc, line, tokens, interactive};
    for (const Verb& verb : kVerbs) {
        if (tokens[0] != verb.word) continue;
        try {
            return verb.run(call);
        } catch (const std::exception& e) {
            doc.Host().ShowMessage(e.what());
            return CommandResult::Done;
        }
    }
    return CommandResult::Done;
}

CommandResult RunCommand(Document& doc, const std::string& raw, bool interactive) {
    // Recorded as executed: the history never holds a NUL byte.
    const std::string line = NulsAsSpaces(raw);
    const bool toggle = BeginsWith(line, "hide") || BeginsWith(line, "lock");
    if (!doc.History.empty() && doc.History.back() == line && !toggle) return CommandResult::Done;
    if (ExecuteCommand(doc, line, interactive) == CommandResult::Abandoned) return CommandResult::Abandoned;
    if (BeginsWith(line, "opacity") && !doc.History.empty() && BeginsWith(doc.History.back(), "opacity")) {
        doc.History.back() = line;
        doc.EditedWithoutHistory = true;
    } else
        doc.History.push_back(line);
    doc.Host().Repaint();
    return CommandResult::Done;
}

bool SaveHistoryLog(Document& doc, const std::string& path) {
    std::vector<uint8_t> bytes;
    for (const std::string& line : doc.History) {
        // Lines read from a plain text project may hold a NUL: it is written
        // as the space it stands for.
        const std::string clean = NulsAsSpaces(line);
        bytes.insert(bytes.end(), clean.begin(), clean.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    std::string error;
    if (!WriteFileAtomically(path, bytes, error)) {
        doc.Host().ShowMessage("Cannot write " + error);
        return false;
    }
    return true;
}

}  // namespace vesk
