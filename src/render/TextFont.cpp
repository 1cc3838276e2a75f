/*
 * Turns a text element's font description into a Qt font with whole-pixel ascent and descent, and
 * measures texts with it. A family name is checked against the font database and falls back to a
 * default face. A height becomes a pixel size either directly or by trying sizes near an estimate
 * taken at a reference size. FontResolver keeps recently used faces and found families in small
 * vectors, so repeated drawing skips the database.
 */
#include "render/TextFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/EmojiText.h"

namespace vesk {
namespace {

// Metrics within this much of a whole pixel count as that pixel.
constexpr qreal kPixelSlack = 1.0 / 64;
// Pixel size at which a face's cell-to-em ratio is taken.
constexpr int kReferencePixels = 1000;

int RoundUp(qreal v) { return int(std::ceil(v - kPixelSlack)); }

// `name` when it is an installed family or an alias of one; empty otherwise.
QString InstalledFamily(const std::string& name) {
    if (name.empty()) return {};
    // hasFamily compares without letter case and knows the system's aliases.
    QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    return QFontDatabase::hasFamily(wanted) ? wanted : QString();
}

QString DefaultFamily() {
    QString fallback = QString::fromLatin1(kDefaultFamily);
    if (QFontDatabase::hasFamily(fallback)) return fallback;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont BaseFont(const TText& face, const QString& family) {
    QFont font(family);
    font.setBold(face.Bold);
    font.setItalic(face.Italic);
    font.setUnderline(face.Underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

ResolvedFont WithPixelSize(QFont font, int pixels) {
    font.setPixelSize(std::clamp(pixels, 1, kMaxFontPixels));
    const QFontMetricsF metrics(font);
    ResolvedFont out;
    out.Font = font;
    out.Ascent = std::max(0, RoundUp(metrics.ascent()));
    out.Descent = std::max(0, RoundUp(metrics.descent()));
    return out;
}

// The pixel size whose cell height comes nearest to `cell` (the smaller on a tie).
ResolvedFont ForCellHeight(const QFont& font, int cell) {
    QFont reference = font;
    reference.setPixelSize(kReferencePixels);
    const QFontMetricsF metrics(reference);
    const qreal refCell = metrics.ascent() + metrics.descent();
    // The cell grows about in proportion to the pixel size, so the reference is scaled: a cell of
    // 1150 at 1000 pixels turns a wanted cell of 23 into 20 pixels. The sizes one either side are
    // tried too, since rounding the ascent and descent can shift which size comes nearest.
    const qreal guess = refCell > 0 ? qreal(cell) * kReferencePixels / refCell : qreal(cell);
    const int centre = int(std::clamp<qreal>(std::round(guess), 1, kMaxFontPixels));
    ResolvedFont best;
    int bestError = -1;
    for (int pixels = std::max(1, centre - 1); pixels <= std::min(kMaxFontPixels, centre + 1); ++pixels) {
        ResolvedFont candidate = WithPixelSize(font, pixels);
        const int error = std::abs(candidate.CellHeight() - cell);
        // Strict less-than keeps the earlier, smaller size on a tie.
        if (bestError < 0 || error < bestError) {
            best = candidate;
            bestError = error;
        }
        if (bestError == 0) break;  // none after it can come nearer (each size loads a font engine)
    }
    return best;
}

}  // namespace

QString TextToQString(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    // One invalid byte makes the whole text Latin-1, so each byte becomes one character.
    if (!decoder.hasError()) return decoded;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString ResolveFamily(const std::string& name) {
    QString installed = InstalledFamily(name);
    return installed.isEmpty() ? DefaultFamily() : installed;
}

ResolvedFont ResolveFont(const TText& face) { return AtHeight(BaseFont(face, ResolveFamily(face.Name)), face.Height); }

ResolvedFont AtHeight(const QFont& font, int height) {
    // Capping the cell bounds the estimate. For negative heights, the explicit limit check means
    // -height is only taken when it cannot overflow.
    if (height > 0) return ForCellHeight(font, std::min(height, kMaxFontPixels * 2));
    if (height < 0) return WithPixelSize(font, height < -kMaxFontPixels ? kMaxFontPixels : -height);
    return WithPixelSize(font, kDefaultCharHeight);
}

ResolvedFont WithLetterSpacing(ResolvedFont font, int tenths) {
    if (tenths != 0)
        font.Font.setLetterSpacing(QFont::AbsoluteSpacing,
                                   std::clamp(tenths, -kMaxLetterSpacing, kMaxLetterSpacing) / 10.0);
    return font;
}

int TextAdvance(const ResolvedFont& font, const QString& text) {
    if (text.isEmpty()) return 0;
    return std::max(0, RoundUp(EmojiAwareAdvance(text, font.Font)));
}

TPoint MeasureText(const std::string& text, const TText& face) { return MeasureText(text, ResolveFont(face)); }

TPoint MeasureText(const std::string& text, const ResolvedFont& font) {
    return TPoint{TextAdvance(font, TextToQString(text)), font.CellHeight()};
}

const ResolvedFont& FontResolver::Resolve(const TText& face) {
    // The search runs from the newest end. A hit is rotated to the back, so the front always holds
    // the least recently used face.
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].face == face) {
            if (i + 1 != entries_.size()) std::rotate(entries_.begin() + i, entries_.begin() + i + 1, entries_.end());
            return entries_.back().font;
        }
    }
    // When full, the least recently used face is dropped. The returned reference points into the
    // vector and holds only until the next Resolve.
    if (entries_.size() == kKept) entries_.erase(entries_.begin());
    entries_.push_back(Entry{face, AtHeight(BaseFont(face, Family(face.Name)), face.Height)});
    return entries_.back().font;
}

QString FontResolver::Family(const std::string& name) {
    for (const auto& [kept, family] : families_)
        if (kept == name) return family;
    const QString installed = InstalledFamily(name);
    if (installed.isEmpty()) {
        // Not kept: a family installed later (an embedded font) is found then.
        if (fallback_.isEmpty()) fallback_ = DefaultFamily();
        return fallback_;
    }
    // Once kKeptFamilies are kept, the oldest is dropped. Unlike Resolve, a lookup hit does not
    // move its entry.
    if (families_.size() == kKeptFamilies) families_.erase(families_.begin());
    families_.emplace_back(name, installed);
    return installed;
}

}  // namespace vesk
