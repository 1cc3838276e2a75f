#pragma once
// The element renderer: makes each element's BaseBitmap (drawn kinds),
// FinalBitmap (rotated, faded, recoloured) and ShadowBitmap (cached).
#include <functional>
#include <memory>

#include "document/Document.h"
#include "document/Services.h"
#include "render/FontRegistry.h"
#include "render/PictureRoom.h"
#include "render/SvgPicture.h"
#include "render/TextElement.h"
#include "render/TextFont.h"

namespace vesk {

inline constexpr int kShadowMargin = 20;
inline constexpr int kRotationCacheMark = 1000;  // ShadowRotation value that forces a rebuild
inline constexpr int kMaxShadowBlur = 100;       // the toolbox offers 0..10

// The pieces, each on one element of the table. With a `room`, each new
// picture must also fit the room left by the document's other pictures.
// Drawn kinds only; texts resolve their faces through `fonts` when given.
// `at`: the entry is a copy of an element drawn at a scale (see TextElement.h).
void DrawBaseBitmap(Document& doc, int index, PictureRoom* room = nullptr, FontResolver* fonts = nullptr,
                    const DrawnAtScale* at = nullptr);
// A scalable (SVG) picture is drawn from its source at the box's size first,
// with `drawings` keeping the parsed sources; a `draft` draws it at half the
// box's size and stretches that (a frame of a drag).
void ComposeFinalBitmap(Document& doc, int index, PictureRoom* room = nullptr, SvgDrawings* drawings = nullptr,
                        bool draft = false);
void BuildShadow(Document& doc, int index, bool forced, PictureRoom* room = nullptr);
void ApplyHslAdjustment(Picture& picture, const TElement& e);
inline bool HasShadow(const TElement& e) { return e.ShadowOn; }

// Side of the square a rotated element is drawn in.
int32_t RotatedSideFor(int32_t width, int32_t height);

// The renderer the document engine calls. A picture that would exceed the
// picture limits, or that the memory budget has no room for (with every
// picture of the documents it draws, and of the documents other renderers
// on the same budget draw), is not made: the element keeps its previous
// pictures and fields, and the host shows why. Each renderer is one user of
// the budget: it may wait for room while other users draw (batch rows).
class QtElementRenderer : public ElementRenderer, public FontFiles {
public:
    // A budget of its own of `pictureBudget` bytes.
    explicit QtElementRenderer(int64_t pictureBudget = kMaxDocumentPictureBytes);
    // The process's budget, shared with other renderers (none: one of its
    // own). A renderer that `waitsForRoom` waits while others draw (see
    // MemoryUser): it must have a thread of its own.
    explicit QtElementRenderer(std::shared_ptr<MemoryBudget> budget, bool waitsForRoom = false);

    void RenderElement(Document& doc, int index) override;
    void RenderScaledElement(Document& doc, int index, const TElement& unscaled, double scale) override;
    void RefreshElement(Document& doc, int index) override;
    void UpdateShadow(Document& doc, int index) override;
    void RecomposeElement(Document& doc, int index) override;
    // A logo whose drawing at the new box would take longer than the preview
    // budget is drafted (see ComposeFinalBitmap) until the drag ends.
    void PreviewElement(Document& doc, int index) override;
    TPoint MeasureText(const std::string& text, const TText& font) override;
    std::string DefaultFontName() override;
    // Font files go to the registry (one of its own unless shared), after
    // the tool's font configuration is read; adding one forgets the faces
    // resolved before, which may have named its family in vain.
    FontFiles* Fonts() override { return this; }
    std::vector<std::string> Add(const FontBytes& bytes, std::string& error) override;
    std::vector<std::string> Families() override;
    void ShareFontFiles(std::shared_ptr<FontRegistry> registry) { fontFiles_ = std::move(registry); }

    // Called before each use of the fonts (a text drawn or measured, the
    // default face named, a scalable picture drawn, which may hold text):
    // the tool has its font configuration read meanwhile.
    void WaitForFontsWith(std::function<void()> wait) { waitForFonts_ = std::move(wait); }

    // Seconds a preview may spend drawing a logo (3 ms by default).
    void SetPreviewBudget(double seconds) { previewSeconds_ = seconds; }

    // What this renderer's documents hold of the budget.
    const MemoryUser& Memory() const { return *memory_; }

private:
    // RenderElement, or RenderScaledElement with `at`.
    void Render(Document& doc, int index, const DrawnAtScale* at);
    // RecomposeElement, or a preview that may draft a slow logo.
    void Recompose(Document& doc, int index, bool preview);
    // Waits, where the tool asked for it, before fonts are used: by any
    // call, or by drawing `e`.
    void FontsNeeded();
    void FontsNeeded(const TElement& e);

    std::shared_ptr<MemoryUser> memory_;
    double previewSeconds_ = 0.003;
    SvgDrawings drawings_;
    FontResolver fonts_;
    std::shared_ptr<FontRegistry> fontFiles_ = std::make_shared<FontRegistry>();
    std::function<void()> waitForFonts_;
};

}  // namespace vesk
