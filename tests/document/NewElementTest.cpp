/*
 * Covers where the startup canvas is placed for a given window size, and when setting up a
 * document asks the renderer for a default font name for the text tool's template.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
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

// The text tool's template names the renderer's default face, unless the
// caller never uses the template: then no font is asked for.
TEST(InitializeDocument, TheTemplateNamesTheDefaultFaceOnlyWhenAskedTo) {
    struct NamingRenderer : NullRenderer {
        int asked = 0;
        std::string DefaultFontName() override {
            ++asked;
            return "Some Sans";
        }
    };
    // Only the Default mode asks the renderer for a name, and it asks exactly once. The Unnamed
    // mode leaves the name empty and never asks.
    for (const TemplateFace face : {TemplateFace::Default, TemplateFace::Unnamed}) {
        test::FakeCodec codec;
        NamingRenderer renderer;
        RecordingHost host;
        Document doc{Services{codec, renderer, host}};
        InitializeDocument(doc, face);
        const TText& font = doc.Elements[kToolTemplate].Font;
        EXPECT_EQ(font.Height, 25);
        EXPECT_EQ(font.Name, face == TemplateFace::Default ? "Some Sans" : "");
        EXPECT_EQ(renderer.asked, face == TemplateFace::Default ? 1 : 0);
    }
}
