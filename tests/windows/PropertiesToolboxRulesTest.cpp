// The Properties toolbox's rules without its window: knob mapping, corner
// limit, page correction.
#include <gtest/gtest.h>

#include "toolboxes/PrototypeRules.h"

namespace vesk {
namespace {

TEST(PropertiesToolboxRules, KnobAndAngleRoundTripForEveryAngle) {
    for (int angle = 0; angle < 360; ++angle) {
        const int knob = KnobFromAngle(angle);
        EXPECT_GE(knob, 0);
        EXPECT_LT(knob, 360);
        EXPECT_EQ(AngleFromKnob(knob), angle);
    }
    EXPECT_EQ(AngleFromKnob(270), 0);
    EXPECT_EQ(AngleFromKnob(0), 90);
    EXPECT_EQ(AngleFromKnob(180), 270);
    EXPECT_EQ(AngleFromKnob(360), 90);    // the knob's two ends meet at the bottom
    EXPECT_EQ(AngleFromKnob(0.5), 90);    // 450.5 rounds to the even 450
    EXPECT_EQ(AngleFromKnob(1.5), 92);    // 451.5 rounds to 452
    EXPECT_EQ(KnobFromAngle(-300), -30);  // remainders keep the dividend's sign
    EXPECT_EQ(KnobFromAngle(2147483647), int((2147483647LL + 270) % 360));
}

TEST(PropertiesToolboxRules, CornerLimit) {
    TElement e;
    e.Width = 100;
    e.Height = 40;
    e.LineWidth = 4;
    EXPECT_EQ(CornerLimit(e, false), 16);
    e.Height = 41;  // 41 div 2 = 20
    EXPECT_EQ(CornerLimit(e, false), 16);
    e.LineWidth = 30;  // never below 0
    EXPECT_EQ(CornerLimit(e, false), 0);
    TElement t;  // the template has no box
    EXPECT_EQ(CornerLimit(t, true), kTemplateCornerLimit);
}

TEST(PropertiesToolboxRules, PageCorrectionAppliesTheRulesInTurn) {
    // A line on the Image page goes to Fill, then on to Line.
    EXPECT_EQ(CorrectedPage(kPageImage, kLine), kPageLine);
    EXPECT_EQ(CorrectedPage(kPageText, kEllipse), kPageLine);
    EXPECT_EQ(CorrectedPage(kPageText, kFilledEllipse), kPageFill);
    EXPECT_EQ(CorrectedPage(kPageFill, kPicture), kPageImage);
    EXPECT_EQ(CorrectedPage(kPageImage, kText), kPageText);
    for (int kind = 0; kind <= 6; ++kind) EXPECT_EQ(CorrectedPage(kPageShadow, kind), kPageShadow);
}

}  // namespace
}  // namespace vesk
