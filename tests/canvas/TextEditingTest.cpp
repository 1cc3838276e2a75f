// A text edited in place, without a window: keys, presses and the lines a
// commit records, over a caret layout of 10 pixels a character and 20 a line.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GestureDocument.h"
#include "canvas/TextEditing.h"
#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Undo.h"

namespace vesk {
namespace {

using Lines = std::vector<std::string>;

TEST(TextCharacters, ReadAsTheRendererReadsThemAndWrittenBack) {
    EXPECT_EQ(TextCharacters("Gr\xC3\xBC\xC3\x9F"), U"Grüß");
    EXPECT_EQ(Utf8Text(U"Grüß €𝄞"), "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\xF0\x9D\x84\x9E");
    // Not UTF-8 (a lone byte, an overlong form, a cut sequence): Latin-1.
    EXPECT_EQ(TextCharacters("caf\xE9"), U"café");
    EXPECT_EQ(TextCharacters("\xC0\xAF"), U"\u00C0\u00AF");
    EXPECT_EQ(TextCharacters("ab\xE2\x82"), U"ab\u00E2\u0082");
    // A box text: "\n" a line break, "\\" a backslash, any other backslash as written.
    EXPECT_EQ(BoxTextCharacters(R"(one\ntwo\\three\t\)"), U"one\ntwo\\three\\t\\");
    EXPECT_EQ(BoxTextSource(U"one\ntwo\\n"), R"(one\ntwo\\n)");
}

class InPlace : public ::testing::Test, protected GestureDocument {
protected:
    InPlace() {
        gestures.CaretStops = [](const Document&, int, const std::u32string& text) {
            std::vector<CaretStop> stops;
            int x = 0, top = 0;
            for (size_t i = 0; i <= text.size(); ++i) {
                stops.push_back({x, top, top + 20});
                if (i < text.size() && text[i] == U'\n')
                    x = 0, top += 20;
                else
                    x += 10;
            }
            return stops;
        };
    }
    // A text at (200, 150), selected, 300 x 60 (wide enough for the clicks).
    int Text(const std::string& source, bool box = false) {
        RunCommand(doc, "text " + source);
        const int i = doc.Selected;
        TElement& e = doc.Elements[i];
        e.Left = 200, e.Top = 150, e.Width = 300, e.Height = 60;
        if (box) e.Box.Width = 300;
        doc.History.clear();
        return i;
    }
    GestureResult Key(EditKey key, bool shift = false, bool ctrl = false) {
        GestureResult r;
        taken = gestures.EditKeyDown({key, shift, ctrl, {}}, r);
        return r;
    }
    void Type(const std::u32string& characters) {
        GestureResult r;
        gestures.EditKeyDown({EditKey::Character, false, false, characters}, r);
    }
    GestureEvent At(int x, int y) const { return {MouseButton::Left, false, {x, y}, {x, y}}; }
    std::u32string Selected() const { return gestures.Editing.SelectedText(); }

    bool taken = false;
};

TEST_F(InPlace, KeysMoveTheCaretSelectAndChangeTheText) {
    const int i = Text("Hello world");
    ASSERT_TRUE(gestures.StartEditing(i));
    EXPECT_EQ(gestures.Editing.Caret, 11u);
    Key(EditKey::Home);
    Key(EditKey::Right);
    Key(EditKey::Right, true);
    Key(EditKey::Right, true);
    EXPECT_EQ(Selected(), U"el");
    Key(EditKey::Left);  // to the selection's start, which it drops
    EXPECT_EQ((std::pair{gestures.Editing.Caret, Selected()}), (std::pair{size_t(1), std::u32string()}));
    Key(EditKey::End, true);
    EXPECT_EQ(Selected(), U"ello world");
    Type(U"i\tthere\x01");  // replaces the selection; a tab is a space, control characters go
    EXPECT_EQ(gestures.Editing.Text, U"Hi there");
    EXPECT_EQ(doc.Elements[i].Source, "Hi there");  // the element shows it as it goes
    Key(EditKey::Backspace);
    Key(EditKey::Home, false, true);
    Key(EditKey::Delete);
    Key(EditKey::Enter, true);  // a line break only in a box: elsewhere Enter commits
    EXPECT_FALSE(gestures.Editing.Active());
    EXPECT_EQ(doc.History, Lines{"newtext i ther"});
    EXPECT_EQ(doc.Undo.UndoCount, 1);
    Undo(doc);
    EXPECT_EQ(doc.Elements[i].Source, "Hello world");
}

TEST_F(InPlace, EscapeAndAnUnchangedCommitRecordNothing) {
    const int i = Text("caf\xE9");  // Latin-1: kept byte for byte when nothing changes
    ASSERT_TRUE(gestures.StartEditing(i));
    Type(U"s");
    doc.Elements[i].ShadowOn = true;  // a toolbox's change meanwhile stays
    Key(EditKey::Escape);
    EXPECT_FALSE(gestures.Editing.Active());
    EXPECT_EQ(doc.Elements[i].Source, "caf\xE9");
    EXPECT_TRUE(doc.Elements[i].ShadowOn);
    ASSERT_TRUE(gestures.StartEditing(i));
    Type(U"s");
    Key(EditKey::Backspace);
    Key(EditKey::Enter);
    EXPECT_EQ(doc.Elements[i].Source, "caf\xE9");
    EXPECT_EQ(doc.History, Lines{});
    EXPECT_EQ(doc.Undo.UndoCount, 0);
    EXPECT_FALSE(doc.Changed());
    // Keys without an edit are the window's.
    Key(EditKey::Left);
    EXPECT_FALSE(taken);
}

TEST_F(InPlace, ABoxBreaksLinesWithEnterAndCommitsWithCtrlEnter) {
    const int i = Text(R"(ab\ncd)", true);
    ASSERT_TRUE(gestures.StartEditing(i));
    EXPECT_EQ(gestures.Editing.Text, U"ab\ncd");
    Key(EditKey::Up);  // from the end of "cd" to the end of "ab"
    EXPECT_EQ(gestures.Editing.Caret, 2u);
    Key(EditKey::Home, true);
    EXPECT_EQ(Selected(), U"ab");
    Key(EditKey::Down);
    EXPECT_EQ(gestures.Editing.Caret, 3u);  // under the start of the selection it left
    Key(EditKey::End);
    Key(EditKey::Enter);
    Key(EditKey::Enter, true);
    Type(U"\\x");
    EXPECT_EQ(gestures.Editing.Text, U"ab\ncd\n\n\\x");
    Key(EditKey::Enter, false, true);
    EXPECT_EQ(doc.History, Lines{R"(newtext ab\ncd\n\n\\x)"});
}

TEST_F(InPlace, DoubleClickEditsAndTheMouseSelects) {
    const int i = Text("one two three");
    const GestureEvent inWord = At(200 + 54, 160);  // in "two", between t and w
    gestures.Press(inWord);
    EXPECT_EQ(gestures.MoveIndex, i);
    gestures.DoubleClick(inWord);
    ASSERT_TRUE(gestures.Editing.Active());
    EXPECT_EQ(gestures.MoveIndex, -1);  // no drag of the element
    EXPECT_EQ(gestures.Editing.Caret, 5u);
    EXPECT_EQ(gestures.CursorAt(At(210, 160)), PointerShape::IBeam);
    EXPECT_EQ(gestures.CursorAt(At(600, 350)), PointerShape::Arrow);
    gestures.Release(inWord);
    // Press, drag over characters, release: they are selected.
    gestures.Press(At(200 + 41, 160));
    gestures.Move(At(200 + 101, 165));
    gestures.Release(At(200 + 101, 165));
    EXPECT_EQ(Selected(), U"two th");
    EXPECT_EQ((std::pair{doc.Elements[i].Left, doc.History.size()}), (std::pair{200, size_t(0)}));
    // The double click of a press in the edited text takes the word.
    gestures.Press(At(200 + 102, 160));
    gestures.DoubleClick(At(200 + 102, 160));
    EXPECT_EQ(Selected(), U"three");
    Type(U"3");
    // A press elsewhere commits and does nothing more.
    const GestureResult r = gestures.Press(At(600, 350));
    EXPECT_TRUE(r.RefreshToolboxes);
    EXPECT_FALSE(gestures.Editing.Active());
    EXPECT_EQ(doc.Selected, i);
    EXPECT_EQ(doc.History, Lines{"newtext one two 3"});
}

TEST_F(InPlace, OnlyAFreeTextIsEditedAndATakenAwayEditIsLeftAsItIs) {
    const int i = Text("abc");
    doc.Elements[i].Locked = true;
    EXPECT_FALSE(gestures.StartEditing(i));
    doc.Elements[i].Locked = false;
    gestures.Tool = kLine;
    EXPECT_FALSE(gestures.StartEditing(i));
    gestures.Tool = 0;
    RunCommand(doc, "create 4 300 300 340 340 0 255 0 0");
    EXPECT_FALSE(gestures.StartEditing(doc.Selected));
    doc.Selected = i;
    ASSERT_TRUE(gestures.StartEditing(i));
    Type(U"d");
    doc.Selected = -1;  // a toolbox selected nothing meanwhile
    Key(EditKey::Left);
    EXPECT_FALSE(taken);
    EXPECT_FALSE(gestures.Editing.Active());
    EXPECT_EQ(doc.Elements[i].Source, "abcd");
    EXPECT_TRUE(doc.EditedWithoutHistory);  // still saved, and asked about
}

TEST_F(InPlace, TheSameEditAgainAfterAnUndoStillTakes) {
    const int i = Text("a");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(gestures.StartEditing(i));
        Type(U"b");
        Key(EditKey::Enter);
        EXPECT_EQ(doc.Elements[i].Source, "ab") << round;
        if (round == 0) Undo(doc);
    }
    EXPECT_EQ(doc.History, Lines{"newtext ab"});
    EXPECT_EQ(doc.Undo.UndoCount, 1);
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

TEST_F(InPlace, TheTextToolDrawsABoxForTheTypedText) {
    const std::string style = StyleLine(doc.Elements[kToolTemplate].Font);
    const struct {
        TPoint from, to;
        Lines box;  // after "text", "move" and "style"
        TPoint at;
    } cases[] = {
        {{300, 200}, {150, 120}, {"textbox 150 80 0 0"}, {150, 120}},  // dragged up and left
        {{150, 120}, {350, 122}, {"textbox 200 0 0 0"}, {150, 120}},   // flat: the box grows
        {{150, 120}, {152, 160}, {}, {150, 120}},                      // narrow: one line, as a click
    };
    for (const auto& c : cases) {
        gestures.Tool = kText;
        gestures.Press(At(c.from.X, c.from.Y));
        gestures.Move(At(c.to.X, c.to.Y));
        gestures.Release(At(c.to.X, c.to.Y));
        gestures.TypeCharacters(U"a\\b\x7F");
        const bool box = !c.box.empty();
        EXPECT_EQ(gestures.TypeLineBreak(), box);
        gestures.TypeCharacters(U"c");
        gestures.TypeBackspace();
        gestures.TypeBackspace();  // the line break (one character) or the b
        gestures.TypeCharacters(U"d");
        const size_t before = doc.History.size();
        gestures.CommitTypedText();
        Lines expected{box ? "text a\\\\bd" : "text a\\d",
                       "move " + std::to_string(c.at.X) + " " + std::to_string(c.at.Y), style};
        expected.insert(expected.end(), c.box.begin(), c.box.end());
        EXPECT_EQ(Lines(doc.History.begin() + long(before), doc.History.end()), expected);
        EXPECT_EQ(gestures.TypedBox, TPoint{});
    }
}

TEST_F(InPlace, ABoxTakesTheTemplatesSettingsThatAreNotTheDefaults) {
    TElement& t = doc.Elements[kToolTemplate];
    t.Box.HAlign = 1;
    t.Box.VAlign = 2;
    t.Box.LineHeight = 120;
    gestures.Tool = kText;
    gestures.Press(At(150, 120));
    gestures.Release(At(250, 170));
    gestures.TypeCharacters(U"x");
    gestures.CommitTypedText();
    EXPECT_EQ(Lines(doc.History.end() - 2, doc.History.end()), (Lines{"textbox 100 50 1 2", "textspacing 120 0"}));
    // Escape forgets a drawn box.
    gestures.Tool = kText;
    gestures.Press(At(150, 120));
    gestures.Release(At(250, 170));
    gestures.Cancel();
    EXPECT_EQ(gestures.TypedBox, TPoint{});
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

TEST_F(InPlace, ResizingABoxTextChangesItsBoxNotItsFont) {
    const struct {
        const char* name;
        TPoint from, to;
        Lines lines;
        TTextBox box;  // width and height afterwards
    } cases[] = {
        {"right side: still growing", {500, 180}, {540, 190}, {"textbox 340 0 0 0 0"}, {.Width = 340}},
        {"bottom: a height", {350, 210}, {350, 230}, {"textbox 300 80 0 0 0"}, {.Width = 300, .Height = 80}},
        {"top-left: the corner moves",
         {200, 150},
         {190, 140},
         {"textbox 310 70 0 0 0", "move 190 140 0"},
         {.Width = 310, .Height = 70}},
        {"and back again", {500, 180}, {500, 180}, {}, {.Width = 300}},
    };
    for (const auto& c : cases) {
        doc.ElementCount = 0;
        const int i = Text("Some words to flow", true);
        const int font = doc.Elements[i].Font.Height;
        for (int k = 0; k < kHandleCount; ++k) painted[size_t(k)] = SelectionHandleRect(doc, k, 100, 0, 0);
        const int undo = doc.Undo.UndoCount;
        gestures.Press(At(c.from.X, c.from.Y));
        ASSERT_NE(gestures.ResizeHandle, Handle::None) << c.name;
        gestures.Move(At(c.to.X, c.to.Y));
        gestures.Release(At(c.to.X, c.to.Y));
        const TElement& e = doc.Elements[i];
        EXPECT_EQ(doc.History, c.lines) << c.name;
        EXPECT_EQ((std::pair{e.Box.Width, e.Box.Height}), (std::pair{c.box.Width, c.box.Height})) << c.name;
        EXPECT_EQ(e.Font.Height, font) << c.name;
        EXPECT_EQ(doc.Undo.UndoCount - undo, c.lines.empty() ? 0 : 1) << c.name;
    }
}

}  // namespace
}  // namespace vesk
