#pragma once
// A renderer that draws nothing and measures text roughly: for tests and
// benchmarks of the document engine without Qt.
#include "document/Services.h"

namespace vesk {

class NullRenderer : public ElementRenderer {
public:
    void RenderElement(Document&, int) override {}
    void RefreshElement(Document&, int) override {}
    void UpdateShadow(Document&, int) override {}
    void RecomposeElement(Document&, int) override {}
    TPoint MeasureText(const std::string& text, const TText& font) override;
};

}  // namespace vesk
