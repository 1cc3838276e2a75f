// A text edited in place on the canvas, driven with QTest on the real window:
// the double click, the keys, the clipboard, and what a commit records.
#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "document/Undo.h"
#include "editor/CanvasSurface.h"
#include "editor/ToolPalette.h"
#include "render/Export.h"

namespace vesk {
namespace {

using Lines = std::vector<std::string>;

struct TextEditTest : MainWindowTest {
    QPoint At(int x, int y) {
        return QPoint(x + window->Layout.ViewOffsetX() + window->Surface()->PaletteWidth,
                      y + window->Layout.ViewOffsetY());
    }
    // A text at (left, top), selected, with the history emptied.
    int Text(const std::string& source, int left, int top) {
        Run({("text " + source).c_str()});
        RunCommand(Doc(), "move " + std::to_string(left) + " " + std::to_string(top));
        RunCommand(Doc(), "style 40 0 0 0 0 DejaVu_Sans");
        Doc().History.clear();
        Doc().MarkSaved();
        window->RedrawCanvas();
        window->activateWindow();  // the window's shortcuts are live
        return Doc().Selected;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers m = {}) { QTest::keyClick(window.get(), key, m); }
    const TextEditing& Editing() { return window->Gestures.Editing; }
    // Pixels of the element's box tinted blue, as the selection is.
    int TintedPixels(int index) {
        const TElement& e = Doc().Elements[index];
        const Picture& work = window->Pictures.WorkBitmap;
        int tinted = 0;
        for (int y = e.Top; y < e.Top + e.Height; ++y)
            for (int x = e.Left; x < e.Left + e.Width; ++x) {
                const Rgba p = work.at(x + window->Layout.ViewOffsetX(), y + window->Layout.ViewOffsetY());
                tinted += p.b - p.r > 40;
            }
        return tinted;
    }
};

TEST_F(TextEditTest, DoubleClickEditsInPlaceAndEnterCommitsOneLine) {
    const int i = Text("Hello", 200, 150);
    const TElement& e = Doc().Elements[i];
    QTest::mouseDClick(window->Surface(), Qt::LeftButton, {},
                       At(e.Left + e.Width - 2, e.Top + e.Height / 4));  // off the handles
    ASSERT_TRUE(Editing().Active());
    EXPECT_EQ(Editing().Caret, 5u);  // after the last character, where the click was
    EXPECT_EQ(window->MoveIndex, -1);
    QTest::keyClicks(window.get(), " you");
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);  // a character, not the element
    EXPECT_EQ(e.Source, "ello you");
    EXPECT_FALSE(e.Deleted);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Editing().Active());
    EXPECT_EQ(Doc().History, Lines{"newtext ello you"});
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
    EXPECT_TRUE(Doc().Changed());
}

TEST_F(TextEditTest, SelectionIsTintedAndTheClipboardCutsCopiesAndPastes) {
    const int i = Text("abc def", 200, 150);
    Key(Qt::Key_Return);  // Enter on the selected text
    ASSERT_TRUE(Editing().Active());
    EXPECT_EQ(TintedPixels(i), 0);
    Key(Qt::Key_A, Qt::ControlModifier);  // all of it, not the Align dialog
    EXPECT_EQ(Editing().SelectedText(), U"abc def");
    const TElement& e = Doc().Elements[i];
    EXPECT_GT(TintedPixels(i), e.Width * e.Height * 9 / 10);
    Key(Qt::Key_End);
    for (int k = 0; k < 3; ++k) Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "def");
    Key(Qt::Key_Home);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.Source, "defabc def");
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a");
    EXPECT_EQ(e.Source, "defbc def");
    QGuiApplication::clipboard()->setText("two\nlines");
    Key(Qt::Key_V, Qt::ControlModifier);  // a one-line text takes a line break as a space
    EXPECT_EQ(e.Source, "deftwo linesbc def");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Editing().Active());
    EXPECT_EQ(e.Source, "abc def");
    EXPECT_EQ(TintedPixels(i), 0);
    EXPECT_EQ(Doc().History, Lines{});
    EXPECT_FALSE(Doc().Changed());
}

TEST_F(TextEditTest, AnActionOrAPressElsewhereCommitsFirst) {
    const int i = Text("one", 200, 150);
    Key(Qt::Key_Return);
    QTest::keyClicks(window.get(), "s");  // typed, not the history log
    Key(Qt::Key_D, Qt::ControlModifier);  // Duplicate: the edit is committed, then copied
    EXPECT_FALSE(Editing().Active());
    ASSERT_EQ(Doc().History.size(), 2u);
    EXPECT_EQ(Doc().History[0], "newtext ones");
    EXPECT_EQ(Doc().Elements[Doc().Selected].Source, "ones");
    EXPECT_EQ(Doc().Undo.UndoCount, 2);
    Doc().Selected = i;
    Key(Qt::Key_Return);
    QTest::keyClicks(window.get(), "2");
    QTest::mouseClick(window->Surface(), Qt::LeftButton, {}, At(600, 300));
    EXPECT_FALSE(Editing().Active());
    EXPECT_EQ(Doc().History.back(), "newtext ones2");
    EXPECT_EQ(Doc().Selected, i);  // the press did nothing more
}

TEST_F(TextEditTest, TheTextToolDrawsABoxAndTheTypedLinesFlowInIt) {
    window->Palette()->Button(1)->click();
    QTest::mousePress(window->Surface(), Qt::LeftButton, {}, At(150, 160));
    QTest::mouseMove(window->Surface(), At(250, 190));
    QTest::mouseMove(window->Surface(), At(350, 220));
    QTest::mouseRelease(window->Surface(), Qt::LeftButton, {}, At(350, 220));
    QTest::keyClicks(window.get(), "Hi");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(window.get(), "you");
    EXPECT_EQ(window->TypedText, "Hi\\nyou");
    // The box's dotted frame shows along its top edge while typing.
    const Picture& work = window->Pictures.WorkBitmap;
    int dark = 0;
    for (int x = 150; x < 350; ++x) {
        const Rgba p = work.at(x + window->Layout.ViewOffsetX(), 160 + window->Layout.ViewOffsetY());
        dark += p.r < 128;
    }
    EXPECT_GT(dark, 40);
    Key(Qt::Key_Return);
    ASSERT_GE(Doc().History.size(), 4u);
    const Lines tail(Doc().History.end() - 4, Doc().History.end());
    EXPECT_EQ(tail[0], "text Hi\\nyou");
    EXPECT_EQ(tail[1], "move 150 160");
    EXPECT_EQ(tail[3], "textbox 200 60 0 0");
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
    const TElement& e = Doc().Elements[Doc().Selected];
    EXPECT_EQ((std::pair{e.Width, e.Height}), (std::pair{200, 60}));
    EXPECT_EQ(e.Fitted.LinesShown, 2);
}

TEST_F(TextEditTest, ResizingABoxTextFlowsItAgainAtItsSize) {
    const int i = Text("Some words that flow in a box", 200, 160);
    RunCommand(Doc(), "textbox 400 0 0 0");
    Doc().History.clear();
    window->RedrawCanvas();
    const TElement& e = Doc().Elements[i];
    const int font = e.Font.Height, lines = e.Fitted.LinesShown, height = e.Height;
    QTest::mousePress(window->Surface(), Qt::LeftButton, {}, At(600, 160 + e.Height / 2));  // the right handle
    QTest::mouseMove(window->Surface(), At(450, 160 + e.Height / 2));
    EXPECT_GT(e.Height, height);  // reflowed while dragged
    QTest::mouseMove(window->Surface(), At(350, 160 + e.Height / 2));
    QTest::mouseRelease(window->Surface(), Qt::LeftButton, {}, At(350, 160 + e.Height / 2));
    EXPECT_EQ(Doc().History, Lines{"textbox 150 0 0 0 0"});
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
    EXPECT_EQ((std::pair{e.Width, e.Font.Height}), (std::pair{150, font}));
    EXPECT_GT(e.Fitted.LinesShown, lines);  // more lines, the box growing with them
}

TEST_F(TextEditTest, ABoxTextIsEditedLineByLineAndKeptWithCtrlEnter) {
    const int i = Text("ab\\ncd", 200, 160);
    RunCommand(Doc(), "textbox 300 0 0 0");
    Doc().History.clear();
    Key(Qt::Key_Return);
    ASSERT_TRUE(Editing().Active());
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Down);
    EXPECT_EQ(Editing().Caret, 3u);  // the start of the second line
    QTest::keyClicks(window.get(), "X");
    Key(Qt::Key_Return);  // a new line, not the end of the edit
    EXPECT_EQ(Doc().Elements[i].Fitted.LinesShown, 3);
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(Editing().Active());
    EXPECT_EQ(Doc().History, Lines{"newtext ab\\nX\\ncd"});
    // The box is what the export's transparent crop takes, not the ink.
    EXPECT_EQ(TransparentCropRect(Doc()).Right, 200 + 300 + kExportPlainMargin);
}

TEST_F(TextEditTest, AnotherWindowOrADropEndsTheEdit) {
    Text("one", 200, 160);
    Key(Qt::Key_Return);
    QTest::keyClicks(window.get(), "!");
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window.get(), &deactivate);
    EXPECT_FALSE(Editing().Active());
    EXPECT_EQ(Doc().History, Lines{"newtext one!"});
    // A dropped picture comes after the edit too.
    Key(Qt::Key_Return);
    QTest::keyClicks(window.get(), "?");
    window->FormDropFiles({MakePng("p.png")});
    ASSERT_EQ(Doc().History.size(), 3u);
    EXPECT_EQ(Doc().History[1], "newtext one!?");
}

}  // namespace
}  // namespace vesk
