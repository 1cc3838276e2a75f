// The box settings of the Properties toolbox's Text page: previewed at once,
// recorded at OK as exactly the lines of what changed.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <functional>

#include "PropertiesToolboxFixture.h"
#include "toolboxes/TextBoxControls.h"
#include "toolboxes/ToolboxControls.h"

namespace vesk {
namespace {

using LineList = std::vector<std::string>;

// Fixture that adds a short way to the Text page's box controls, which the toolbox holds as
// boxControls.
struct TextBoxPage : PropertiesToolboxTest {
    TextBoxControls& Box() { return *box.boxControls; }
};

TEST_F(TextBoxPage, SwitchingTheBoxOnFlowsTheTextAtOnceAndOkRecordsItsLine) {
    Setup({"text Some words to flow", "style 30 0 0 0 0 DejaVu_Sans"});
    // Read before the page opens, while the text has no box, so this is the width of the text on
    // one line; the width spin must show it on load.
    const int oneLine = Sel().Width;
    Open(kPageText);
    EXPECT_FALSE(Box().boxCheck->isChecked());
    EXPECT_EQ(Box().widthSpin->value(), oneLine);  // a box starts as wide as the text
    Box().boxCheck->setChecked(true);
    Box().widthSpin->setValue(120);
    // Horizontal button 1 sets the third field of the textbox line; the recorded "textbox 120 0 1
    // 0" keeps height 0 and vertical alignment 0 as loaded.
    Box().horizontal->button(1)->click();
    EXPECT_EQ((std::pair{Sel().Box.Width, Sel().Width}), (std::pair{120, 120}));  // previewed
    // A 120-pixel box is too narrow for the words on one line, so the preview wraps them onto
    // several lines.
    EXPECT_GT(Sel().Fitted.LinesShown, 1);
    box.OKButtonClick();
    // Only the box line is recorded, and the OK makes a single undo step.
    EXPECT_EQ(Lines(), (LineList{"textbox 120 0 1 0"}));
    EXPECT_EQ(doc.Undo.UndoCount, 1);
}

TEST_F(TextBoxPage, EachSettingRecordsOnlyItsOwnLine) {
    // Each case names a change to make on the loaded page and the only lines OK may record for it.
    // For example, "box off" gives "textbox 0 80 3 0": width 0 and vertical 0, with height 80 and
    // horizontal 3 kept from the setup.
    const struct {
        const char* name;
        std::function<void(TextBoxControls&)> change;
        LineList lines;
    } cases[] = {
        {"shrink to fit",
         [](TextBoxControls& b) {
             b.fitCheck->setChecked(true);
             // The spin shows 10, but the recorded value is -10, because the stored value -20 was
             // negative.
             b.fitMinSpin->setValue(10);
         },
         {"textfit -10 0"}},
        {"most lines", [](TextBoxControls& b) { b.maxLinesSpin->setValue(2); }, {"textfit -20 2"}},
        {"line height", [](TextBoxControls& b) { b.lineHeightSpin->setValue(150); }, {"textspacing 150 -5"}},
        {"letter spacing", [](TextBoxControls& b) { b.letterSpacingSpin->setValue(1.5); }, {"textspacing 100 15"}},
        {"outline", [](TextBoxControls& b) { b.outlineWidthSpin->setValue(3); }, {"outline 3 0"}},
        {"vertical alignment", [](TextBoxControls& b) { b.vertical->button(2)->click(); }, {"textbox 200 80 3 2"}},
        {"box off", [](TextBoxControls& b) { b.boxCheck->setChecked(false); }, {"textbox 0 80 3 0"}},
    };
    for (const auto& c : cases) {
        // Setup forgets its own lines, so each case starts with an empty history and records only
        // what its OK adds.
        Setup({"text Hello", "textbox 200 80 3 0", "textfit -20 0", "textspacing 100 -5"});
        Open(kPageText);
        c.change(Box());
        box.OKButtonClick();
        // The smallest height keeps its sign; what nobody touched stays as it was.
        EXPECT_EQ(Lines(), c.lines) << c.name;
    }
}

TEST_F(TextBoxPage, TheOutlineColourAndCancel) {
    Setup({"text Hello", "textbox 200 0 0 0"});
    Open(kPageText);
    // The scripted colour 255 is the answer the panel's colour question will get.
    prompts.Colors = {255};
    emit Box().outlineColourPanel->clicked();
    EXPECT_EQ(Sel().Box.OutlineColor, 255);
    box.OKButtonClick();
    EXPECT_EQ(Lines(), (LineList{"outline 0 255"}));
    // Clears the outline line and its undo step, so the Cancel half starts from an empty history.
    Forget();
    Open(kPageText);
    Box().widthSpin->setValue(90);
    EXPECT_EQ(Sel().Width, 90);
    // Cancel takes the previewed width 90 back to the loaded 200 on both the box and the element,
    // and records nothing.
    box.CancelButtonClick();
    EXPECT_EQ((std::pair{Sel().Box.Width, Sel().Width}), (std::pair{200, 200}));
    EXPECT_EQ(Lines(), LineList{});
}

}  // namespace
}  // namespace vesk
