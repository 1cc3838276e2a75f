// The Properties toolbox against a real document: what OK records, Cancel,
// the live preview, the pages, the template and the default shadow.
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "PropertiesToolboxFixture.h"
#include "document/Tokens.h"
#include "render/TextFont.h"
#include "toolboxes/ToolboxControls.h"

namespace vesk {
namespace {

// A shape whose font settings lie within the toolbox's ranges, its text
// colour (the first gradient colour) equal to its fill colour unless asked.
int AddBox(Document& doc, const std::string& create, bool sameTextColour = true) {
    RunCommand(doc, create);
    TElement& e = doc.Elements[doc.Selected];
    // 32 lies within the toolbox's height range and is the height the expected style lines carry,
    // as in "style 32 255 0 0 0 ".
    e.Font.Height = 32;
    if (sameTextColour) e.Font.Color = e.FillColor;
    return doc.Selected;
}

// Pixels of a picture whose colour is clearly `which` (0 red, 2 blue).
int CountDominant(const PicturePtr& p, int which) {
    int n = 0;
    // A null picture counts no pixels.
    if (!p) return 0;
    for (int y = 0; y < p->height(); ++y)
        for (int x = 0; x < p->width(); ++x) {
            const Rgba c = p->at(x, y);
            const int v[3] = {c.r, c.g, c.b};
            // A pixel counts when it is more than half opaque, its chosen channel is above 150 and
            // the other two are below 80. For which = 2, the blue channel must be high and red and
            // green, at indices 0 and 1, low.
            if (c.a > 128 && v[which] > 150 && v[(which + 1) % 3] < 80 && v[(which + 2) % 3] < 80) ++n;
        }
    return n;
}

// The controls keep their names from the original design as Qt object names.
TEST_F(PropertiesToolboxTest, ControlsAnswerToTheirDesignNames) {
    // Each widget is paired with the Qt object name that findChild must resolve to that same
    // widget.
    const std::pair<QWidget*, const char*> controls[] = {
        {box.cornerRadiusSpin, "RSpin1"}, {box.cornerRadiusLabel, "HeightLabel6"}, {box.shadowBlurSpin, "RSpin"},
        {box.textEdit, "XEdit"},          {box.gradientScaleSlider, "TB2"},        {box.opacitySlider, "OpacityTrack"},
    };
    for (const auto& [control, name] : controls) EXPECT_EQ(box.findChild<QWidget*>(name), control) << name;
    EXPECT_EQ(box.cornerRadiusLabel->text(), "Round corner");
}

TEST_F(PropertiesToolboxTest, OkWithoutAChangeRecordsNothing) {
    // A filled rectangle, a line, an ellipse-style shape and a text. OK straight after opening
    // must record nothing and add no undo step, yet still accept and hide the dialog.
    const char* creates[] = {"create 4 10 10 110 50 0 65280", "create 2 0 0 80 0 255 0 3 0",
                             "create 5 5 5 60 60 255 0 2 0", "text Hello"};
    for (const char* line : creates) {
        Setup({line});
        Open();
        box.OKButtonClick();
        EXPECT_TRUE(Lines().empty()) << line;
        EXPECT_EQ(doc.Undo.UndoCount, 0) << line;
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST_F(PropertiesToolboxTest, OpacityOnlyRecordsOneLineAndNoUndoStep) {
    Setup({"create 4 10 10 110 50 0 255"});
    Open(kPageImage);
    // The slider writes the element at once, before OK.
    box.opacitySlider->setValue(40);
    EXPECT_EQ(Sel().Opacity, 40);  // previewed at once
    ASSERT_TRUE(Sel().FinalBitmap);
    EXPECT_EQ(Sel().FinalBitmap->at(50, 20).a, 102);  // round(255 * 0.4)
    box.OKButtonClick();
    EXPECT_EQ(Lines(), std::vector<std::string>{"opacity 40"});
    // Opacity records its line but adds no undo step.
    EXPECT_EQ(doc.Undo.UndoCount, 0);
}

TEST_F(PropertiesToolboxTest, OpacityOnlyClosedByTheTitleBarAsksNothingAndCountsAsUnsaved) {
    Setup({"create 4 10 10 110 50 0 255"});
    Open(kPageImage);
    box.opacitySlider->setValue(60);
    // Closing through the title bar asks nothing when only the opacity changed. The previewed 60
    // stays, no line is written, and the document counts as changed.
    box.close();
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(prompts.Asked.isEmpty());
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Sel().Opacity, 60);
    EXPECT_TRUE(doc.Changed());
}

TEST_F(PropertiesToolboxTest, RedFillOfAFilledRectangleRecordsStyleGradientShapeStyle) {
    AddBox(doc, "create 4 10 10 110 50 0 65280");
    Forget();
    Open(kPageFill);
    // The fill colour question will be answered with 255.
    prompts.Colors = {255};
    box.ColourPanelClick(box.fillColourPanel);
    EXPECT_EQ(Sel().FillColor, 255);
    // AddBox made the text colour equal to the fill, so the text colour follows the new fill.
    EXPECT_EQ(Sel().Font.Color, 255);
    box.OKButtonClick();
    // The shape has no font name: the style line ends with its separator.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"style 32 255 0 0 0 ", "gradient 0 255 0 0 100", "shape_style 0 255 0 0"}));
    // All three lines make one undo step.
    EXPECT_EQ(doc.Undo.UndoCount, 1);
}

TEST_F(PropertiesToolboxTest, HeightOnlyOfABoldTextRecordsOneStyleLine) {
    Setup({"text Hello"});
    TElement& e = Sel();
    // Fields in order are the name, bold, italic, underline, height and colour. The recorded line
    // writes height 40, colour 0, bold 1, italic 0, 0, and the name with its spaces turned into
    // underscores: "Times_New_Roman".
    e.Font = TText{"Times New Roman", true, false, false, 32, 0};
    e.FillColor = 0;
    // Renders again so Width reflects the new font before it is read as the baseline.
    renderer.RenderElement(doc, doc.Selected);
    const int width = e.Width;
    Open(kPageText);
    box.fontHeightSpin->setValue(40);
    EXPECT_GT(Sel().Width, width);  // measured again in the preview
    box.OKButtonClick();
    EXPECT_EQ(Lines(), std::vector<std::string>{"style 40 0 1 0 0 Times_New_Roman"});
    EXPECT_EQ(doc.Undo.UndoCount, 1);
}

TEST_F(PropertiesToolboxTest, ShadowOffAndOnAgainOnElementThree) {
    // Four different lines: the repeat filter drops a line equal to the last.
    for (int i = 0; i < 4; ++i) AddBox(doc, "create 4 10 10 110 " + std::to_string(50 + i) + " 0 65280");
    RunCommand(doc, "shadow 5 5 5 0 3");
    Forget();
    ASSERT_EQ(doc.Selected, 3);
    const TElement& e = doc.Elements[3];

    Open(kPageShadow);
    box.shadowCheck->setChecked(false);
    box.OKButtonClick();
    // The element index ends the line: "shadowoff 3".
    EXPECT_EQ(Lines(), std::vector<std::string>{"shadowoff 3"});
    EXPECT_FALSE(e.ShadowOn);

    Open();
    box.shadowCheck->setChecked(true);
    box.OKButtonClick();
    // Switching the shadow on again records the stored offsets, blur and colour with the index,
    // "shadow 5 5 5 0 3", after the earlier line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"shadowoff 3", "shadow 5 5 5 0 3"}));
    EXPECT_TRUE(e.ShadowOn);
    // Each OK made its own undo step.
    EXPECT_EQ(doc.Undo.UndoCount, 2);
}

TEST_F(PropertiesToolboxTest, FontSettingsTheControlsCannotShowAreNoChange) {
    // As a project leaves them: no font height or name on a shape or picture,
    // a shadow and gradient scale beyond the controls' ranges.
    Setup({"create 4 10 10 110 50 0 65280", "shadow 30 -20 40 0", "gradient 0 65280 0 0 500"});
    const int shape = doc.Selected;
    AddPicture();
    const int picture = doc.Selected;
    for (int i : {shape, picture}) {
        // An empty TText leaves height 0 and no name, which the font controls cannot show.
        doc.Elements[i].Font = TText{};
        doc.Elements[i].Font.Color = doc.Elements[i].FillColor;  // the fill colour is the first gradient colour
    }
    Forget();
    doc.Selected = shape;
    Open(kPageShadow);
    box.shadowCheck->setChecked(false);
    box.OKButtonClick();
    // Only the shadow line is recorded. The font height 0, the offsets 30 and -20, the blur 40 and
    // the gradient scale 500 are not pulled into the controls' ranges.
    EXPECT_EQ(Lines(), std::vector<std::string>{"shadowoff " + std::to_string(shape)});
    EXPECT_EQ(Sel().Font.Height, 0);
    EXPECT_EQ((std::vector<int>{Sel().ShadowOffsetX, Sel().ShadowOffsetY, Sel().ShadowBlur, Sel().GradientScale}),
              (std::vector<int>{30, -20, 40, 500}));

    // A picture whose hue and opacity lie beyond the sliders.
    doc.Selected = picture;
    RunCommand(doc, "hsl 300 0 0");
    RunCommand(doc, "opacity 150");
    Forget();
    Open(kPageImage);
    box.lightnessSlider->setValue(20);
    box.OKButtonClick();
    // Hue 300 and the zero saturation stay as they were. The lightness slider's 20 is recorded as
    // -20, the same sign flip that turns a saturation slider value of -20 into 20 in the picture
    // test below.
    EXPECT_EQ(Lines(), std::vector<std::string>{"hsl 300 0 -20"});
    EXPECT_EQ(Sel().Font.Height, 0);
    // Opacity 150 is kept, though the slider cannot show it.
    EXPECT_EQ(Sel().Opacity, 150);

    // Picking another height and then the shown one again changes nothing.
    Forget();
    doc.Selected = shape;
    Open(kPageShadow);
    box.fontHeightSpin->setValue(9);
    // 8 is the value the spin showed for the stored height 0. Returning to it counts as no change,
    // so the height stays 0 and nothing is recorded.
    box.fontHeightSpin->setValue(8);
    box.OKButtonClick();
    EXPECT_EQ(Sel().Font.Height, 0);  // back to what it showed: no change
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PropertiesToolboxTest, FaceOnlyRecordsOneStyleLine) {
    Setup({"text Hello"});
    Sel().Font = TText{"DejaVu Sans", false, false, false, 32, 0};
    renderer.RenderElement(doc, doc.Selected);
    Forget();
    Open(kPageText);
    // Takes whichever of the first two entries is not the current one, so the face always changes.
    const QString other = box.fontList->itemText(box.fontList->currentIndex() == 0 ? 1 : 0);
    box.fontList->setCurrentIndex(box.fontList->findText(other));
    box.OKButtonClick();
    // The face alone writes one style line whose name is the family turned into a token by
    // FontNameToToken.
    EXPECT_EQ(Lines(), std::vector<std::string>{"style 32 0 0 0 0 " + FontNameToToken(other.toStdString())});
}

TEST_F(PropertiesToolboxTest, ShapeWhoseTextColourDiffersGetsStyleAndGradientToo) {
    // Font.Color stays 0 while the fill is 65280, so the text colour differs from the first
    // gradient colour.
    AddBox(doc, "create 4 10 10 110 50 0 65280", false);  // Font.Color 0, fill green
    Forget();
    Open(kPageShadow);
    box.shadowXSpin->setValue(3);
    box.OKButtonClick();
    ASSERT_EQ(Lines().size(), 3u);
    // rfind at position 0 checks a prefix. The style line brings the text colour to the fill
    // colour 65280 and comes before the shadow line, with the gradient line after it.
    EXPECT_EQ(Lines()[0].rfind("style 32 65280 ", 0), 0u);
    EXPECT_EQ(Lines()[1], "shadowoff " + std::to_string(doc.Selected));
    EXPECT_EQ(Lines()[2], "gradient 0 65280 0 0 100");
}

TEST_F(PropertiesToolboxTest, KnobTurnsTheLinearGradient) {
    AddBox(doc, "create 4 10 10 110 50 0 65280");
    Forget();
    Open(kPageFill);
    // The knob shows 270 for gradient angle 0.
    EXPECT_EQ(box.gradientAngleDial->value(), 270);  // angle 0
    EXPECT_FALSE(box.gradientAngleDial->isVisibleTo(&box));
    // Index 1 is the linear gradient. The knob and the second colour panel appear, and the element
    // switches to type 1 at once.
    box.gradientCombo->setCurrentIndex(1);
    EXPECT_TRUE(box.gradientAngleDial->isVisibleTo(&box));
    EXPECT_TRUE(box.gradientColourPanel->isVisibleTo(&box));
    EXPECT_EQ(Sel().GradientType, 1);
    EXPECT_EQ(Sel().GradientAngle, 0);
    box.gradientAngleDial->setValue(0);
    // Knob 0 maps to angle 90, 180 to 270 and 270 back to 0, the same mapping AngleFromKnob uses.
    EXPECT_EQ(Sel().GradientAngle, 90);
    box.gradientAngleDial->setValue(180);
    EXPECT_EQ(Sel().GradientAngle, 270);
    box.gradientAngleDial->setValue(270);
    EXPECT_EQ(Sel().GradientAngle, 0);

    box.gradientCombo->setCurrentIndex(2);  // radial: no knob, second colour and scale stay
    EXPECT_FALSE(box.gradientAngleDial->isVisibleTo(&box));
    EXPECT_TRUE(box.gradientScaleSlider->isVisibleTo(&box));
    EXPECT_TRUE(box.gradientArrowLabel->isVisibleTo(&box));
}

TEST_F(PropertiesToolboxTest, LoadingCorrectsThePageAndEnablesWhatTheKindUses) {
    struct Case {
        // before is the page shown before loading and after is the page LoadFromElement corrects
        // it to. The flags tell which pages and controls are enabled for that kind.
        const char* create;  // nullptr: a picture
        int before, after;
        bool text, fill, line, corner;
    };
    const Case cases[] = {
        {nullptr, kPageText, kPageImage, false, false, false, false},
        {nullptr, kPageShadow, kPageShadow, false, false, false, false},
        {"create 2 0 0 80 0 255 0 3 0", kPageImage, kPageLine, false, false, true, false},
        {"create 6 5 5 60 60 255 0 2 0", kPageText, kPageFill, false, true, true, false},
        {"create 3 5 5 60 60 255 0 2 0", kPageFill, kPageLine, false, false, true, true},
        {"create 4 5 5 60 60 255 0 2 0", kPageImage, kPageFill, false, true, true, true},
        {"text Hello", kPageLine, kPageText, true, true, false, false},
        {"text Hello", kPageFill, kPageFill, true, true, false, false},
    };
    for (const Case& c : cases) {
        // Elements pile up across the cases; each new one is the one selected and loaded.
        if (c.create)
            RunCommand(doc, c.create);
        else
            AddPicture();
        const std::string what = c.create ? c.create : "picture";
        // The page is set before loading, so the correction starts from it. For example, a picture
        // on the Text page moves to Image, while any kind stays on Shadow.
        box.ShowPage(c.before);
        box.LoadFromElement();
        EXPECT_EQ(box.Page(), c.after) << what;
        EXPECT_TRUE(box.pages->isTabEnabled(kPageShadow)) << what;
        EXPECT_TRUE(box.pages->isTabEnabled(kPageImage)) << what;
        EXPECT_EQ(box.pages->isTabEnabled(kPageText), c.text) << what;
        EXPECT_EQ(box.pages->isTabEnabled(kPageFill), c.fill) << what;
        EXPECT_EQ(box.pages->isTabEnabled(kPageLine), c.line) << what;
        EXPECT_EQ(box.cornerRadiusSpin->isEnabled(), c.corner) << what;
        EXPECT_EQ(box.textPanel->isEnabled(), c.text) << what;
    }
}

TEST_F(PropertiesToolboxTest, WithNothingSelectedEditsGoToTheTemplateAndCancelKeepsThem) {
    Setup({"create 4 10 10 110 50 0 65280"});
    const TElement element = doc.Elements[0];
    // With Selected at -1 the toolbox edits the template element at kToolTemplate.
    doc.Selected = -1;
    Open(kPageImage);
    EXPECT_EQ(box.Page(), kPageImage);  // no correction for the template
    // The template gets every page and the corner control, whatever its kind.
    for (int page = 0; page < kPageCount; ++page) EXPECT_TRUE(box.pages->isTabEnabled(page));
    EXPECT_TRUE(box.cornerRadiusSpin->isEnabled());
    // The template's text shows as ".".
    EXPECT_EQ(box.textEdit->text(), ".");
    EXPECT_EQ(box.fontList->currentText(), ResolveFamily({}));  // the face new texts are drawn in

    box.lineWidthList->setCurrentIndex(4);
    box.cornerRadiusSpin->setValue(12);  // the template has no box to limit the corner
    prompts.Colors = {255};
    box.ColourPanelClick(box.fillColourPanel);
    const TElement& t = doc.Elements[kToolTemplate];
    EXPECT_EQ(t.LineWidth, 4);
    EXPECT_EQ(t.CornerRadius, 12);
    EXPECT_EQ(t.FillColor, 255);
    EXPECT_EQ(t.Font.Color, 255);
    EXPECT_FALSE(t.FinalBitmap);  // nothing drawn for the template

    // Cancel leaves the template's edits in place. Element 0's fill and picture are untouched
    // because nothing was drawn for it.
    box.CancelButtonClick();
    EXPECT_EQ(t.LineWidth, 4);
    EXPECT_EQ(t.FillColor, 255);
    EXPECT_EQ(doc.Elements[0].FillColor, element.FillColor);
    EXPECT_EQ(doc.Elements[0].FinalBitmap, element.FinalBitmap);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PropertiesToolboxTest, CancelAndEscPutTheOldColourBackOnTheCanvas) {
    Setup({"text Hello"});
    TElement& e = Sel();
    e.Font = TText{"DejaVu Sans", false, false, false, 40, 0};
    renderer.RenderElement(doc, doc.Selected);
    // The first pass closes with the Cancel button, the second with Esc pressed on the font height
    // spin.
    for (bool esc : {false, true}) {
        Open(kPageFill);
        prompts.Colors = {255};
        box.ColourPanelClick(box.fillColourPanel);
        // Fill 255 draws red pixels, counted with which = 0, so the preview has taken the new
        // colour.
        EXPECT_GT(CountDominant(e.FinalBitmap, 0), 20);
        // The counter is read before closing, so a higher count proves the close itself asked for
        // a repaint.
        const int before = changes;
        if (esc)
            QTest::keyClick(box.fontHeightSpin, Qt::Key_Escape);
        else
            box.CancelButton->click();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Rejected);
        EXPECT_EQ(e.Font.Color, 0);
        EXPECT_EQ(CountDominant(e.FinalBitmap, 0), 0);
        EXPECT_GT(changes, before);  // the canvas is repainted
        // The panel also shows the old colour 0 again.
        EXPECT_EQ(box.fillColourPanel->Color(), 0);
    }
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PropertiesToolboxTest, CornerRadiusIsLimitedByTheBoxAndTheLineWidth) {
    AddBox(doc, "create 3 0 0 100 40 0 0 4 0");
    Forget();
    Open(kPageLine);
    // For this 100 by 40 box with line width 4, the spin and the slider both top out at 16, the
    // value CornerLimit gives.
    EXPECT_EQ(box.cornerRadiusSpin->maximum(), 16);
    EXPECT_EQ(box.cornerRadiusSlider->maximum(), 16);
    // 30 is clamped to 16 in the spin, the slider and the element alike.
    box.cornerRadiusSpin->setValue(30);
    EXPECT_EQ(box.cornerRadiusSpin->value(), 16);
    EXPECT_EQ(box.cornerRadiusSlider->value(), 16);
    EXPECT_EQ(Sel().CornerRadius, 16);
    // The slider drives the spin back, so both stay in step either way.
    box.cornerRadiusSlider->setValue(7);
    EXPECT_EQ(box.cornerRadiusSpin->value(), 7);
    EXPECT_EQ(Sel().CornerRadius, 7);
    box.OKButtonClick();
    // The line keeps kind 0, colour 0 and width 4, and ends with the radius 7.
    EXPECT_EQ(Lines(), std::vector<std::string>{"shape_style 0 0 4 7"});
}

TEST_F(PropertiesToolboxTest, LineWidthBeyondTheListKeepsTheShownEntry) {
    AddBox(doc, "create 3 0 0 100 40 0 0 4 0");
    Forget();
    Open(kPageLine);
    EXPECT_EQ(box.lineWidthList->currentIndex(), 4);
    box.OKButtonClick();
    // Width 15 is set outside the toolbox, then its line is cleared so the next check starts
    // empty.
    RunCommand(doc, "shape_style 0 0 15 0");
    doc.History.clear();
    Open(kPageLine);
    // A width beyond the list still shows the entry loaded earlier, index 4.
    EXPECT_EQ(box.lineWidthList->currentIndex(), 4);
    // A preview of an unrelated control writes the shown entry 4 over the stored 15.
    box.shadowXSpin->setValue(1);  // any preview writes the entry shown
    EXPECT_EQ(Sel().LineWidth, 4);
}

TEST_F(PropertiesToolboxTest, DefaultShadowOnAnElementWithoutOne) {
    AddBox(doc, "create 4 10 10 110 50 0 65280");
    Forget();
    box.ShowPage(kPageImage);
    // Called without opening the toolbox: it switches the shadow on with 5, 5, 5 and colour 0.
    box.ApplyDefaultShadow();
    const TElement& e = Sel();
    EXPECT_TRUE(e.ShadowOn);
    EXPECT_EQ(e.CurrentShadowKey(), (TShadowKey{5, 5, 5, 0, true}));
    EXPECT_TRUE(e.ShadowBitmap);
    // The toolbox moves to the Shadow page.
    EXPECT_EQ(box.Page(), kPageShadow);
    EXPECT_EQ(doc.Undo.UndoCount, 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(doc.Changed());
    // It makes one undo step and one repaint, marks the document changed and writes no history
    // line.
    EXPECT_EQ(changes, 1);

    // Opening now loads the new shadow unchanged, so OK has nothing to record.
    Open();  // the palette opens the toolbox right after: nothing to record
    EXPECT_EQ(box.Page(), kPageShadow);
    box.OKButtonClick();
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PropertiesToolboxTest, DefaultShadowLeavesAnExistingShadowAlone) {
    AddBox(doc, "create 4 10 10 110 50 0 65280");
    RunCommand(doc, "shadow 3 -2 1 255");
    Forget();
    box.ShowPage(kPageImage);
    box.ApplyDefaultShadow();
    // An element that already has a shadow keeps its own values. The page, the undo count, the
    // changed state and the repaint count are all untouched.
    EXPECT_EQ(Sel().CurrentShadowKey(), (TShadowKey{3, -2, 1, 255, true}));
    EXPECT_EQ(box.Page(), kPageImage);
    EXPECT_EQ(doc.Undo.UndoCount, 0);
    EXPECT_FALSE(doc.Changed());
    EXPECT_EQ(changes, 0);
}

TEST_F(PropertiesToolboxTest, SettlingPendingEditsAsksAndFollowsTheAnswer) {
    AddBox(doc, "create 4 10 10 110 50 0 255");
    Forget();
    int settled = 0;
    box.OnSettled = [&] { ++settled; };
    // A hidden toolbox has nothing to settle and returns false.
    EXPECT_FALSE(box.SettlePendingEdits());  // not shown

    Open(kPageLine);
    // Shown but unchanged, it returns true without a question and stays open.
    EXPECT_TRUE(box.SettlePendingEdits());  // nothing changed: nothing asked
    EXPECT_TRUE(prompts.Asked.isEmpty());
    EXPECT_TRUE(box.isVisible());

    box.lineWidthList->setCurrentIndex(3);
    prompts.Answers = {Answer::Cancel};
    // Answering Cancel to kSettleCaption undoes the preview, bringing the width back to 0, hides
    // the toolbox and records nothing.
    EXPECT_TRUE(box.SettlePendingEdits());
    EXPECT_EQ(prompts.Asked, QStringList{QString::fromUtf8(kSettleCaption)});
    EXPECT_EQ(Sel().LineWidth, 0);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(Lines().empty());

    Open(kPageLine);
    box.lineWidthList->setCurrentIndex(3);
    prompts.Answers = {Answer::Ok};
    // Answering Ok applies and records the width like OK would.
    EXPECT_TRUE(box.SettlePendingEdits());
    EXPECT_EQ(Sel().LineWidth, 3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"shape_style 0 255 3 0"});
    // OnSettled has run twice by now.
    EXPECT_EQ(settled, 2);

    Open(kPageLine);  // the title bar asks the same question
    box.lineWidthList->setCurrentIndex(5);
    prompts.Answers = {Answer::Ok};
    // Closing through the title bar with a pending change asks too; Ok records width 5.
    box.close();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(Lines().back(), "shape_style 0 255 5 0");
}

TEST_F(PropertiesToolboxTest, TextPreviewAndNewTextLine) {
    Setup({"text Hello"});
    Sel().Font = TText{"DejaVu Sans", false, false, false, 32, 0};
    renderer.RenderElement(doc, doc.Selected);
    const int width = Sel().Width;
    Open(kPageText);
    EXPECT_EQ(box.textEdit->text(), "Hello");
    // Each typed character is previewed: the source grows and the text is measured wider.
    QTest::keyClicks(box.textEdit, " world");
    EXPECT_EQ(Sel().Source, "Hello world");
    EXPECT_GT(Sel().Width, width);
    box.italicButton->click();
    EXPECT_TRUE(Sel().Font.Italic);
    box.OKButtonClick();
    // The style line, with italic 1 as its fourth field, comes before the newtext line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"style 32 0 0 1 0 DejaVu_Sans", "newtext Hello world"}));
}

TEST_F(PropertiesToolboxTest, APastedLineBreakBecomesASpace) {
    Setup({"text Hello"});
    Open(kPageText);
    // The newline becomes a space both in the previewed source and in the recorded line.
    box.textEdit->setText("two\nlines");
    EXPECT_EQ(Sel().Source, "two lines");
    box.OKButtonClick();
    EXPECT_EQ(Lines().back(), "newtext two lines");
}

TEST_F(PropertiesToolboxTest, ImageSlidersRecolourAPictureAndRecordHsl) {
    renderer.RefreshElement(doc, AddPicture());
    Forget();
    Open(kPageImage);
    // The blue picture has blue pixels before any slider moves.
    EXPECT_GT(CountDominant(Sel().FinalBitmap, 2), 0);
    box.hueSlider->setValue(100);  // half a turn: blue becomes yellow
    box.saturationSlider->setValue(-20);
    EXPECT_EQ(Sel().Hue, 100);
    // Hue is stored as given, 100. The saturation slider's -20 is stored as 20 and recorded in
    // "hsl 100 20 0".
    EXPECT_EQ(Sel().Saturation, 20);
    // Half a turn of hue leaves no blue pixel.
    EXPECT_EQ(CountDominant(Sel().FinalBitmap, 2), 0);
    box.OKButtonClick();
    EXPECT_EQ(Lines(), std::vector<std::string>{"hsl 100 20 0"});
}

TEST_F(PropertiesToolboxTest, FitAndCornersPreviewAPictureAndRecordTheirLines) {
    const int p = AddPicture(40, 20);
    // The 40 by 20 picture is set to a 40 by 40 size, so Contain must leave room above and below.
    RunCommand(doc, "size 40 40");
    Forget();
    Open(kPageImage);
    EXPECT_TRUE(box.fitCombo->isEnabled());
    box.fitCombo->setCurrentIndex(kFitContain);  // previewed at once: margins above and below
    ASSERT_TRUE(Sel().FinalBitmap);
    EXPECT_EQ(Sel().FinalBitmap->width(), 40);
    // Row 2 lies in the empty margin above the photo, and row 20 in the photo's middle.
    EXPECT_EQ(Sel().FinalBitmap->at(20, 2).a, 0);
    EXPECT_EQ(Sel().FinalBitmap->at(20, 20).a, 255);
    box.focusXSpin->setValue(10);
    // -1 is shown as "Ellipse" and clips the picture to an ellipse.
    box.clipRadiusSpin->setValue(-1);
    EXPECT_EQ(box.clipRadiusSpin->text(), "Ellipse");
    EXPECT_EQ(Sel().FinalBitmap->at(0, 20).a, 255);
    EXPECT_EQ(Sel().FinalBitmap->at(0, 10).a, 0);  // the photo's corner, outside the ellipse
    box.OKButtonClick();
    // Fit and corners make two lines but one undo step. "fit 1 10 50" carries the mode, the focus
    // X 10 and the focus Y as loaded.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"fit 1 10 50", "corners -1"}));
    EXPECT_EQ(doc.Undo.UndoCount, 1);
    // Corners alone record only their line; Cancel puts the picture back.
    Forget();
    Open(kPageImage);
    box.clipRadiusSpin->setValue(6);
    box.OKButtonClick();
    EXPECT_EQ(Lines(), std::vector<std::string>{"corners 6"});
    Forget();
    Open(kPageImage);
    const PicturePtr shown = Sel().FinalBitmap;
    box.fitCombo->setCurrentIndex(kFitStretch);
    // The preview replaced the bitmap.
    EXPECT_NE(Sel().FinalBitmap, shown);
    box.CancelButtonClick();
    EXPECT_EQ(Sel().FitMode, kFitContain);
    // Cancel restores the Contain mode and a bitmap equal in content to the one shown before,
    // compared by value.
    EXPECT_EQ(*Sel().FinalBitmap, *shown);
    EXPECT_TRUE(Lines().empty());
    // Other kinds, and the template, have no fit.
    RunCommand(doc, "create 4 0 0 20 20 0 255 0 0");
    Open(kPageFill);
    EXPECT_FALSE(box.fitCombo->isEnabled());
    EXPECT_FALSE(box.clipRadiusSpin->isEnabled());
    // The picture keeps the radius 6 from the second OK.
    EXPECT_EQ(doc.Elements[p].ClipRadius, 6);
}

TEST_F(PropertiesToolboxTest, FontListHoldsTheFamiliesAndMatchesNamesExactly) {
    const QStringList families = QFontDatabase::families();
    // The list holds exactly the system's families, one entry each.
    ASSERT_EQ(box.fontList->count(), families.size());
    ASSERT_FALSE(families.isEmpty());
    const QString first = families.front();
    box.fontList->SelectFamily(first);
    EXPECT_EQ(box.fontList->currentText(), first);
    box.fontList->SelectFamily(first.toUpper() == first ? first.toLower() : first.toUpper());
    // SelectFamily matches case exactly, so a name differing only in case leaves nothing selected.
    EXPECT_EQ(box.fontList->currentIndex(), -1);

    Setup({"text Hello"});
    Sel().Font.Name = "No Such Family";
    Sel().Font.Height = 32;
    Open(kPageText);
    // A family not on the system leaves the list with no selection.
    EXPECT_EQ(box.fontList->currentIndex(), -1);
    box.fontHeightSpin->setValue(33);
    // A height change does not replace the unknown name; only picking an entry does.
    EXPECT_EQ(Sel().Font.Name, "No Such Family");
    box.fontList->setCurrentIndex(0);
    EXPECT_EQ(Sel().Font.Name, first.toStdString());
}

TEST_F(PropertiesToolboxTest, FontListShowsTheProjectsOwnFamiliesFirst) {
    const QString font = dir.filePath("brand.otf");
    ASSERT_TRUE(QFile::copy("/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf", font))
        << "fonts-league-spartan is needed";
    // The "font" line embeds the copied file in the project before the text uses its family.
    Setup({"font " + font.toStdString(), "text Hello", "style 30 0 1 0 0 League_Spartan"});
    Open(kPageText);
    EXPECT_EQ(box.fontList->itemText(0), "League Spartan");
    EXPECT_EQ(box.fontList->currentIndex(), 0);
    QStringList listed;
    for (int i = 0; i < box.fontList->count(); ++i) listed << box.fontList->itemText(i);
    EXPECT_EQ(listed.count("League Spartan"), 1);  // not again among the system's
    // The project's family comes first and only once, and the total count still equals the
    // system's family count.
    EXPECT_EQ(listed.size(), QFontDatabase::families().size());
}

// The Text page names the characters no font here has, as the preview
// draws the text, and from the start for a text that holds one.
TEST_F(PropertiesToolboxTest, TheTextPageNamesCharactersNoFontHas) {
    Setup({"text Hello"});
    Open(kPageText);
    EXPECT_TRUE(box.missingGlyphsLabel->isHidden());
    // The label appears as soon as the preview draws a character that no installed font has.
    box.textEdit->setText(QString::fromUtf8("Hello \U0001FBC5"));
    ASSERT_FALSE(box.missingGlyphsLabel->isHidden());
    EXPECT_EQ(box.missingGlyphsLabel->text(),
              QStringLiteral("No font here has U+1FBC5: install one or embed a font with \"font\"."));
    box.textEdit->setText(QStringLiteral("Hello"));
    EXPECT_TRUE(box.missingGlyphsLabel->isHidden());
    box.textEdit->setText(QString::fromUtf8("\U0001FBC5"));
    // OK stores the text that holds the character.
    box.OKButtonClick();

    Open(kPageText);  // loaded from a text that holds one
    EXPECT_FALSE(box.missingGlyphsLabel->isHidden());
    // Opening again shows the label from the start, and no message has gone to the host.
    EXPECT_TRUE(host.Messages.empty());
}

}  // namespace
}  // namespace vesk
