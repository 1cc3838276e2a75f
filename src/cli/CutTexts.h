#pragma once
// Box texts whose layout had to cut their text: the line that last laid
// each one out, and the warning (or, asked for, the failure) telling of it.
#include <array>
#include <memory>

#include "cli/Console.h"
#include "cli/Usage.h"
#include "document/Document.h"

namespace vesk::cli {

// The tool's renderer: the engine's, noting the line being executed each
// time it lays an element out, so that a message can name that line.
class LayoutLines : public ElementRenderer {
public:
    LayoutLines(ElementRenderer& renderer, const ConsoleHost& host) : inner_(renderer), host_(host) {}
    void RenderElement(Document& doc, int index) override;
    void RefreshElement(Document& doc, int index) override;
    void UpdateShadow(Document& doc, int index) override { inner_.UpdateShadow(doc, index); }
    void RecomposeElement(Document& doc, int index) override { inner_.RecomposeElement(doc, index); }
    void PreviewElement(Document& doc, int index) override { inner_.PreviewElement(doc, index); }
    TPoint MeasureText(const std::string& text, const TText& font) override { return inner_.MeasureText(text, font); }
    std::string DefaultFontName() override { return inner_.DefaultFontName(); }
    void RenderScaledElement(Document& doc, int index, const TElement& unscaled, double scale) override {
        inner_.RenderScaledElement(doc, index, unscaled, scale);
    }
    FontFiles* Fonts() override { return inner_.Fonts(); }

    // The line that made the picture element `index` shows now (it may have
    // moved since), 0 when none did.
    size_t LineOf(const Document& doc, int index) const;

private:
    void Note(const Document& doc, int index);
    struct Layout {
        std::weak_ptr<const Picture> Made;
        size_t Line = 0;
    };
    ElementRenderer& inner_;
    const ConsoleHost& host_;
    std::array<Layout, kMaxElements> layouts_{};
};

// Tells of every box text whose text is cut, as "FILE:LINE: the text of
// element N is cut: it needs A lines, its box holds B" (N as "select"
// counts, LINE the line that last laid it out): a warning, or with `fail` a
// problem the host counts. Returns how many texts are cut.
int ReportCutTexts(const Document& doc, const LayoutLines& layouts, ConsoleHost& host, bool fail);

// The row of --fail-on-overflow for a subcommand's option table; `what`
// names what a cut text fails ("the export").
OptionSpec FailOnOverflowOption(const char* what);
// Its name, as run, export and batch read it.
inline constexpr const char* kFailOnOverflow = "fail-on-overflow";

}  // namespace vesk::cli
