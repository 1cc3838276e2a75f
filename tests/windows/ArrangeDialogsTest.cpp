// Align and Canvas Size: the dialogs and the pure functions behind them,
// and the About box.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "document/Document.h"
#include "editor/AboutFormUnit.h"
#include "editor/AlignUnit.h"
#include "editor/DocumentUnit.h"
#include "prompts/Prompts.h"
#include "prompts/Settings.h"
#include "support/NullRenderer.h"

namespace vesk {
namespace {

// Fixture for the alignment tests: a Document built on NoCodec, a NullRenderer and a
// RecordingHost, where only the element boxes added through Add matter.
struct AlignFixture : ::testing::Test {
    NullRenderer renderer;
    RecordingHost host;
    // NoCodec returns nullopt for every decode and an empty vector for every encode, so no test
    // here depends on image data.
    struct NoCodec : PictureCodec {
        std::optional<Decoded> Decode(std::vector<uint8_t>) override { return std::nullopt; }
        std::vector<uint8_t> EncodePng(const Picture&) override { return {}; }
    } codec;
    // Declared after codec, renderer and host because members are constructed in declaration
    // order, so the three exist before Services refers to them.
    Document doc{Services{codec, renderer, host}};

    // Appends an element box and returns its index.
    int Add(int left, int top, int width, int height) {
        // The new index is the count before the increment, so on an empty document the first call
        // returns 0, the next 1, and so on.
        const int i = doc.ElementCount++;
        TElement& e = doc.Elements[i];
        e.Left = left;
        e.Top = top;
        e.Width = width;
        e.Height = height;
        return i;
    }
};

// Horizontal 2 is Center and vertical 0 is None; Selected (b) is the reference, so a's centre
// moves onto b's centre at 300 + 40 / 2 = 320, giving a Left of 320 - 100 / 2 = 270, while b
// itself stays put.
TEST_F(AlignFixture, CenterMovesTheOthersOntoTheElementClickedLast) {
    const int a = Add(50, 10, 100, 30);
    const int b = Add(300, 80, 40, 20);
    doc.MultiSelection = {a, b};
    doc.Selected = b;
    AlignElements(doc, 2, 0);
    EXPECT_EQ(doc.Elements[a].Left, 270);  // 300 + 20 - 50
    EXPECT_EQ(doc.Elements[a].Top, 10);    // vertical "None"
    EXPECT_EQ(doc.Elements[b].Left, 300);
    EXPECT_EQ(doc.Elements[b].Top, 80);
}

// The indices 0 to 3 mean None, Left, Center, Right horizontally and None, Top, Center, Bottom
// vertically, the same order the Align dialog's lists use.
TEST_F(AlignFixture, EachChoiceOfBothLists) {
    struct Case {
        int h, v;
        int left, top;  // expected for the moving box 30 x 11
    };
    // Reference box (100, 200) 41 x 21; the moving box starts at (0, 0).
    const Case cases[] = {
        {1, 1, 100, 200},  // Left, Top
        {2, 2, 105, 205},  // Center: 100 + 20 - 15, 200 + 10 - 5 (divisions truncate)
        {3, 3, 111, 210},  // Right, Bottom: the far edges meet
        {0, 0, 0, 0},      // None, None
    };
    for (const Case& c : cases) {
        // Resetting the count makes Add reuse slots 0 and 1 on each pass, so r is 0 and k is 1
        // every time and the previous pass's boxes are overwritten.
        doc.ElementCount = 0;
        const int r = Add(100, 200, 41, 21);
        const int k = Add(0, 0, 30, 11);
        doc.MultiSelection = {r, k};
        doc.Selected = r;
        AlignElements(doc, c.h, c.v);
        EXPECT_EQ(doc.Elements[k].Left, c.left) << c.h;
        EXPECT_EQ(doc.Elements[k].Top, c.top) << c.v;
        // The far edges meet only for Right: 111 + 30 = 141 = 100 + 41, while Left ends at 130,
        // Center at 135 and None at 30.
        EXPECT_EQ(doc.Elements[k].Left + doc.Elements[k].Width == 141, c.h == 3);
    }
}

// With Selected at -1 the member with the lowest index (a, index 1) becomes the reference and
// Selected is set to it. Right edges align on 20 + 50 = 70, so b goes to 70 - 10 = 60 and c to 70
// - 20 = 50; Top aligns b on 30; element 0 is not a member and stays at 0.
TEST_F(AlignFixture, NothingSelectedTakesTheLowestMemberAsReference) {
    Add(0, 0, 10, 10);  // not a member
    const int a = Add(20, 30, 50, 50);
    const int b = Add(400, 5, 10, 10);
    const int c = Add(600, 7, 20, 20);
    doc.MultiSelection = {c, b, a};
    doc.Selected = -1;
    AlignElements(doc, 3, 1);
    EXPECT_EQ(doc.Selected, a);
    EXPECT_EQ(doc.Elements[a].Left, 20);
    EXPECT_EQ(doc.Elements[b].Left, 60);  // right edges on 70
    EXPECT_EQ(doc.Elements[c].Left, 50);
    EXPECT_EQ(doc.Elements[b].Top, 30);
    EXPECT_EQ(doc.Elements[0].Left, 0);
}

// Only index 0 exists, so 40 and 255 lie past ElementCount: AlignMemberCount counts only a, and
// slot 40 is left at 0.
TEST_F(AlignFixture, MembersOutsideTheDocumentAreNeitherCountedNorMoved) {
    const int a = Add(20, 30, 50, 50);
    doc.MultiSelection = {a, 40, 255};
    EXPECT_EQ(AlignMemberCount(doc), 1);
    doc.Selected = a;
    AlignElements(doc, 1, 1);
    EXPECT_EQ(doc.Elements[40].Left, 0);
    // Extreme coordinates do not overflow.
    const int b = Add(0, 0, -2147483647, 10);
    doc.Elements[a].Left = 2147483600;
    doc.Elements[a].Width = 2147483600;
    doc.MultiSelection = {a, b};
    AlignElements(doc, 3, 0);
    EXPECT_EQ(doc.Elements[b].Left, 2147483647);
}

// A left edge below 70 moves right to 70 and keeps the width (40 becomes 70, 790 becomes 820). The
// new size is then measured from the left and top edges: 70 + 800 = 870 and 20 + 600 = 620.
TEST(FormatCanvas, LeftEdgeAtLeast70AndNewSize) {
    const FormattedCanvas moved = FormatCanvasRect(TRect{40, 20, 790, 195}, 750, 175);
    EXPECT_EQ(moved.Rect, (TRect{70, 20, 820, 195}));
    const FormattedCanvas sized = FormatCanvasRect(TRect{70, 20, 820, 195}, 800, 600);
    EXPECT_EQ(sized.Rect, (TRect{70, 20, 870, 620}));
    EXPECT_EQ(sized.Line, "canvas 70 20 870 620");
    // The top edge is kept as it is, even above 0.
    EXPECT_EQ(FormatCanvasRect(TRect{100, -5, 200, 50}, 15, 15).Line, "canvas 100 -5 115 10");
}

// Width is right minus left (820 - 70 = 750) and height is bottom minus top. Values loaded out of
// range are pulled inside the spin box limits: 5000 becomes 4096 and 5 becomes 15.
TEST(CanvasSizeDialog, CaptionRangesAndLoading) {
    TDocumentForm form;
    EXPECT_EQ(form.windowTitle(), "Canvas Size ");
    EXPECT_EQ(form.size(), QSize(320, 240));
    EXPECT_EQ(form.widthLabel->text(), "Width");
    EXPECT_EQ(form.heightLabel->text(), "Height");
    EXPECT_EQ(form.widthSpin->minimum(), 15);
    EXPECT_EQ(form.widthSpin->maximum(), 4096);
    EXPECT_EQ(form.heightSpin->minimum(), 15);
    EXPECT_EQ(form.heightSpin->maximum(), 1600);
    form.LoadFromCanvas(TRect{70, 20, 820, 195});
    EXPECT_EQ(form.CanvasWidth(), 750);
    EXPECT_EQ(form.CanvasHeight(), 175);
    form.LoadFromCanvas(TRect{0, 0, 5000, 5});  // out of range: kept within it
    EXPECT_EQ(form.CanvasWidth(), 4096);
    EXPECT_EQ(form.CanvasHeight(), 15);
    // The spy is attached before the clicks, so it records both closings: Cancel first, then OK on
    // the same dialog.
    QSignalSpy finished(&form, &QDialog::finished);
    form.CancelButton->click();
    form.OKButton->click();
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected);
    EXPECT_EQ(finished[1][0].toInt(), QDialog::Accepted);
}

// A dialog that has run keeps its list choices, so a second run that is cancelled still reports
// the horizontal and vertical indices picked in the first.
TEST(AlignDialog, ListsStartAtNoneAndChoicesPersist) {
    TAlignForm form;
    EXPECT_EQ(form.windowTitle(), "Align Elements");
    EXPECT_EQ(form.size(), QSize(189, 116));
    const QStringList h{"None", "Left", "Center", "Right"};
    const QStringList v{"None", "Top", "Center", "Bottom"};
    ASSERT_EQ(form.horizontalCombo->count(), 4);
    ASSERT_EQ(form.verticalCombo->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form.horizontalCombo->itemText(i), h[i]);
        EXPECT_EQ(form.verticalCombo->itemText(i), v[i]);
    }
    EXPECT_EQ(form.Horizontal(), 0);
    EXPECT_EQ(form.Vertical(), 0);
    EXPECT_EQ(form.OKButton->text(), "OK");
    EXPECT_EQ(form.CancelButton->text(), "Cancel");

    ScriptedPrompts prompts;
    // The handler runs in place of the modal loop; the static_cast holds because the only dialog
    // passed to RunDialog here is the TAlignForm.
    prompts.DialogHandler = [](QDialog& d) {
        auto& align = static_cast<TAlignForm&>(d);
        align.horizontalCombo->setCurrentIndex(2);
        align.verticalCombo->setCurrentIndex(3);
        align.OKButton->click();
        return d.result();
    };
    EXPECT_EQ(prompts.RunDialog(form), QDialog::Accepted);
    // Reused: the lists show the last choice; Escape cancels.
    prompts.DialogHandler = [](QDialog& d) {
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    };
    EXPECT_EQ(prompts.RunDialog(form), QDialog::Rejected);
    EXPECT_EQ(form.Horizontal(), 2);
    EXPECT_EQ(form.Vertical(), 3);
}

// The owner is shown at a known geometry so that the About box's position can be compared with the
// owner's centre; the 4-pixel Manhattan tolerance allows for rounding.
TEST(AboutBox, LooksAndLinks) {
    QWidget owner;
    owner.setGeometry(100, 120, 800, 600);
    owner.show();
    ScriptedPrompts prompts;
    TAboutForm about(&owner, prompts);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(301, 267));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(about.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(about.VersionLabel->text(), "Version 1.2");
    EXPECT_TRUE(about.LinkLabel->text().contains(kMakerAddress));
    EXPECT_FALSE(about.AuthorLabel->text().isEmpty());

    about.show();
    EXPECT_LE((about.geometry().center() - owner.frameGeometry().center()).manhattanLength(), 4);

    // Both the image click and the activated link pass the same address to prompts.Opened, so it
    // ends with two identical entries.
    QTest::mouseClick(about.Image1, Qt::LeftButton);
    emit about.LinkLabel->linkActivated(about.Address());
    EXPECT_EQ(prompts.Opened, QStringList({kMakerAddress, kMakerAddress}));

    QSignalSpy finished(&about, &QDialog::finished);
    // OK accepts the box once and hides it.
    about.OKButton->click();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace vesk
