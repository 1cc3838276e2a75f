#pragma once
// The outlines of glyphs that a text's outline is stroked round, the same
// whatever was drawn before them.
//
// Qt's FreeType engines of one font file (every size, hinting and spacing of
// it) share one face, and that face keeps the sub-pixel offset of the glyph
// it last rasterised (a letter-spaced text, a centred or justified line);
// the outlines Qt takes from the face carry that offset too (up to 1/64
// pixel), so they would depend on what the process drew before. Each face
// is therefore set to one offset, half a pixel (the outlines' shape as it
// has always been recorded), just before its outlines are taken.
#include <QGlyphRun>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QFont;

namespace vesk {

// The glyphs of `run` at their places, added to `path`; nothing for a
// colour face (emoji are never outlined).
void AddGlyphOutlines(QPainterPath& path, const QGlyphRun& run);

}  // namespace vesk
