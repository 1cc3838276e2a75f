/*
 * Wraps the engine's renderer to remember, for each element slot, the picture a layout produced
 * and the line being executed at the time. LineOf matches an element's current picture against
 * those remembered pictures by identity, so a message can name the line even after the element has
 * moved in the stack. ReportCutTexts walks the flowing text elements whose fit was cut and reports
 * or warns about each at that line.
 */
#include "cli/CutTexts.h"

namespace vesk::cli {

void LayoutLines::RenderElement(Document& doc, int index) {
    inner_.RenderElement(doc, index);
    Note(doc, index);
}

void LayoutLines::RefreshElement(Document& doc, int index) {
    inner_.RefreshElement(doc, index);
    Note(doc, index);
}

void LayoutLines::Note(const Document& doc, int index) {
    const size_t line = host_.CurrentLine();
    if (index < 0 || index >= kMaxElements || line == 0) return;  // a scaled export's copy draws after the lines
    // Only a weak reference is held, so a picture that is later replaced and freed no longer
    // matches anything.
    layouts_[size_t(index)] = {doc.Elements[index].BaseBitmap, line};
}

size_t LayoutLines::LineOf(const Document& doc, int index) const {
    const std::shared_ptr<const Picture>& shown = doc.Elements[index].BaseBitmap;
    if (!shown) return 0;
    // Compares by pointer identity. An expired entry locks to null, which never equals the
    // non-null shown picture.
    auto made = [&](const Layout& l) { return l.Made.lock() == shown; };
    // The element's own slot is tried first; only if it does not match is every slot scanned.
    if (index < kMaxElements && made(layouts_[size_t(index)])) return layouts_[size_t(index)].Line;
    // Moved in the stack since, or a copy of another element.
    for (const Layout& l : layouts_)
        if (made(l)) return l.Line;
    return 0;
}

int ReportCutTexts(const Document& doc, const LayoutLines& layouts, ConsoleHost& host, bool fail) {
    int cut = 0;
    for (int i = 0; i < doc.ElementCount; ++i) {
        const TElement& e = doc.Elements[i];
        // Deleted elements, non-text elements, non-flowing boxes and texts that fit are passed
        // over.
        if (e.Deleted || e.Kind != kText || !e.Box.Flows() || !e.Fitted.Cut()) continue;
        ++cut;
        const std::string text = "the text of element " + std::to_string(i) + " is cut: it needs " +
                                 std::to_string(e.Fitted.LinesNeeded) + " lines, its box holds " +
                                 std::to_string(e.Fitted.LinesShown);
        // Both branches locate and print the message; only Report also counts it as a problem.
        if (fail)
            host.Report(layouts.LineOf(doc, i), text);
        else
            host.Warn(layouts.LineOf(doc, i), text);
    }
    return cut;
}

OptionSpec FailOnOverflowOption(const char* what) {
    return {{QString::fromLatin1(kFailOnOverflow)},
            {},
            QString("a box text cut to fit its box (a warning without this option) fails %1: status 1, "
                    "nothing written unless --keep-going")
                .arg(what)};
}

}  // namespace vesk::cli
