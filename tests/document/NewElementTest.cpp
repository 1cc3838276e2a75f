#include <gtest/gtest.h>

#include "document/Document.h"

using namespace vesk;

TEST(StartupCanvas, IsCentredTwentyPixelsLeftAndAlways750By175) {
    const struct {
        int width, height;
        TRect canvas;
    } cases[] = {
        {856, 453, {33, 139, 783, 314}},  {857, 454, {33, 139, 783, 314}},
        {600, 100, {-95, -37, 655, 138}}, {601, 101, {-94, -37, 656, 138}},  // odd and narrower than the canvas
        {0, 0, {-395, -87, 355, 88}},
    };
    for (const auto& c : cases) {
        const TRect r = Document::StartupCanvas(c.width, c.height);
        EXPECT_EQ(r, c.canvas) << c.width << " x " << c.height;
        EXPECT_EQ((TPoint{r.Right - r.Left, r.Bottom - r.Top}), (TPoint{750, 175}));
    }
}
