#include "render/GlyphOutlines.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "render/EmojiText.h"

namespace vesk {
namespace {

// The size of the engine that sets a face's offset (small enough for Qt to
// rasterise its glyphs, not draw them as paths).
constexpr int kSettlingPixels = 16;

// Sets the face `font` is drawn from to the offset outlines are taken at,
// half a pixel: `glyph` (one of the face's) rasterised half a pixel right of
// a pixel's edge through an engine made afresh, which has rasterised nothing
// yet and so does it now.
void SettleFace(const QRawFont& font, quint32 glyph) {
    if (!font.isValid()) return;
    QRawFont fresh = font;
    fresh.setPixelSize(font.pixelSize() == kSettlingPixels ? kSettlingPixels + 1 : kSettlingPixels);
    QImage scratch(2 * kSettlingPixels, 2 * kSettlingPixels, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QGlyphRun run;
    run.setRawFont(fresh);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF()});
    painter.drawGlyphRun(QPointF(0.5, kSettlingPixels), run);
}

void SettleFace(const QGlyphRun& run) {
    const QList<quint32> glyphs = run.glyphIndexes();
    if (!glyphs.isEmpty()) SettleFace(run.rawFont(), glyphs.front());
}

}  // namespace

void AddGlyphOutlines(QPainterPath& path, const QGlyphRun& run) {
    const QRawFont raw = run.rawFont();
    // Asking for a colour glyph's path would turn the glyph grey for good.
    if (IsColourFace(raw)) return;
    SettleFace(run);
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g)
        path.addPath(raw.pathForGlyph(glyphs[g]).translated(positions[g]));
}

}  // namespace vesk
