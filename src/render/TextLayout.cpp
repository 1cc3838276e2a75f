#include "render/TextLayout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "render/EmojiText.h"

namespace vesk {
namespace {

constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
// Wider than any picture, and well within what Qt's fixed-point widths hold.
constexpr int kMaxLineWidth = 1 << 20;
// Line heights beyond this many percent are taken as this many.
constexpr int kMaxLineHeight = 100000;
const QString kEllipsis = QStringLiteral("\u2026");

QTextOption OptionFor(const TTextBox& box) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Left, centre and right lines are placed here; Qt spreads justified ones.
    option.setAlignment(box.HAlign == 3 ? Qt::AlignJustify : Qt::AlignLeft | Qt::AlignAbsolute);
    return option;
}

// One face the fitting tries, and the text broken into lines in it.
struct Trial {
    int64_t Magnitude = 0;  // the height without its sign
    ResolvedFont Font;
    double Pitch = 0;
    int64_t Capacity = 0;  // lines the box and the line limit hold
    std::unique_ptr<QTextLayout> Layout;
    int64_t Lines = 0;  // lines broken: all of them when Complete
    bool Complete = false;
    bool Fits() const { return Complete && Lines <= Capacity; }
};

// The lines the box's height holds: n when round((n - 1) * pitch) + cell <= height.
int64_t LinesHeld(const TTextBox& box, int cell, double pitch) {
    if (box.Height <= 0) return kNoLimit;
    if (cell > box.Height) return 0;
    if (pitch <= 0) return kNoLimit;
    const double room = box.Height - cell;
    int64_t n = 1 + int64_t(std::floor(room / pitch));
    while (n > 1 && std::llround(double(n - 1) * pitch) + cell > box.Height) --n;
    while (std::llround(double(n) * pitch) + cell <= box.Height) ++n;
    return n;
}

class Fitter {
public:
    Fitter(const QString& text, const TText& face, const TTextBox& box, FontResolver* fonts)
        : text_(text),
          face_(face),
          box_(box),
          fonts_(fonts),
          option_(OptionFor(box)),
          width_(std::clamp(box.Width, 1, kMaxLineWidth)) {}

    // The largest face from the element's own down to the smallest allowed
    // whose lines fit, found by halving; the smallest when none fits.
    Trial Fit() {
        const int64_t own = face_.Height == 0 ? kDefaultCharHeight : std::abs(int64_t(face_.Height));
        const int64_t high = std::clamp<int64_t>(own, 1, 2 * int64_t(kMaxFontPixels));
        const int64_t low =
            box_.FitMinHeight == 0 ? high : std::clamp<int64_t>(std::abs(int64_t(box_.FitMinHeight)), 1, high);
        Trial best = Try(high);
        if (best.Fits() || low == high) return Completed(std::move(best));
        Trial smallest = Try(low);
        if (!smallest.Fits()) return Completed(std::move(smallest));
        best = std::move(smallest);
        int64_t fits = low, fails = high;
        while (fails - fits > 1) {
            const int64_t middle = fits + (fails - fits) / 2;
            Trial t = Try(middle);
            if (t.Fits()) {
                fits = middle;
                best = std::move(t);
            } else {
                fails = middle;
            }
        }
        return best;
    }

    int Sign() const { return face_.Height > 0 ? 1 : -1; }

private:
    Trial Try(int64_t magnitude) {
        Trial t;
        t.Magnitude = magnitude;
        TText face = face_;
        face.Height = int(Sign() * magnitude);
        t.Font = WithLetterSpacing(fonts_ ? fonts_->Resolve(face) : ResolveFont(face), box_.LetterSpacing);
        const double spacing = t.Font.CellHeight() + std::max<qreal>(0, QFontMetricsF(t.Font.Font).leading());
        t.Pitch = spacing * std::clamp(box_.LineHeight, 0, kMaxLineHeight) / 100.0;
        t.Capacity = LinesHeld(box_, t.Font.CellHeight(), t.Pitch);
        if (box_.MaxLines > 0) t.Capacity = std::min<int64_t>(t.Capacity, box_.MaxLines);
        Break(t, t.Capacity);
        return t;
    }

    // Breaks the text into lines, stopping once more than `stopAfter` are made.
    void Break(Trial& t, int64_t stopAfter) const {
        t.Layout = std::make_unique<QTextLayout>(text_, t.Font.Font);
        UseEmojiFace(*t.Layout, t.Font.Font);
        t.Layout->setTextOption(option_);
        t.Layout->setCacheEnabled(true);
        t.Lines = 0;
        t.Complete = true;
        t.Layout->beginLayout();
        for (;;) {
            QTextLine line = t.Layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width_);
            if (++t.Lines > stopAfter) {
                t.Complete = false;
                break;
            }
        }
        t.Layout->endLayout();
    }

    Trial Completed(Trial t) const {
        if (!t.Complete) Break(t, kNoLimit);
        return t;
    }

    const QString& text_;
    const TText& face_;
    const TTextBox& box_;
    FontResolver* fonts_;
    const QTextOption option_;
    const int width_;
};

// Where a line of natural width `natural` starts in a box `width` wide.
double AlignedX(int halign, int width, double natural) {
    switch (halign) {
    case 1: return (width - natural) / 2;
    case 2: return width - natural;
    default: return 0;
    }
}

bool EndsLine(QChar c) { return c.isSpace() || c == QChar::LineSeparator; }

// The longest start of `line` (cut where a character ends) that with "…"
// after it is no wider than `width`; "…" alone when none is.
QString Shortened(const QString& line, const QFont& font, int width) {
    auto ended = [&](qsizetype n) {
        qsizetype end = n;
        while (end > 0 && EndsLine(line[end - 1])) --end;
        return line.left(end) + kEllipsis;
    };
    if (EmojiAwareAdvance(ended(line.size()), font) <= width) return ended(line.size());
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < line.size(); at = graphemes.toNextBoundary())
        cuts.push_back(at);
    // The widths grow with the characters kept: halve over the cuts.
    size_t lo = 0, hi = cuts.size();  // cuts[0, lo) fit; cuts[hi, ...) do not
    while (lo < hi) {
        const size_t middle = lo + (hi - lo) / 2;
        if (EmojiAwareAdvance(ended(cuts[middle]), font) <= width)
            lo = middle + 1;
        else
            hi = middle;
    }
    return lo == 0 ? kEllipsis : ended(cuts[lo - 1]);
}

}  // namespace

QString BoxTextToQString(const std::string& source) {
    const QString text = TextToQString(source);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            out += QChar::LineSeparator;
        } else if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'n' || text[i + 1] == u'\\')) {
            out += text[i + 1] == u'n' ? QChar(QChar::LineSeparator) : QChar(u'\\');
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

TextBoxLayout::TextBoxLayout() = default;
TextBoxLayout::TextBoxLayout(TextBoxLayout&&) noexcept = default;
TextBoxLayout& TextBoxLayout::operator=(TextBoxLayout&&) noexcept = default;
TextBoxLayout::~TextBoxLayout() = default;

TTextFitted TextBoxLayout::Fitted() const { return TTextFitted{FontHeight, LinesNeeded, int(Lines.size())}; }

void TextBoxLayout::Draw(QPainter& painter) const {
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].Ellipsis)
            ellipsis_->lineAt(0).draw(&painter, QPointF());
        else
            lines_->lineAt(int(i)).draw(&painter, QPointF());
    }
}

QPainterPath TextBoxLayout::GlyphOutlines() const {
    QPainterPath path;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const QTextLine line = Lines[i].Ellipsis ? ellipsis_->lineAt(0) : lines_->lineAt(int(i));
        for (const QGlyphRun& run : line.glyphRuns()) AddGlyphOutlines(path, run);
    }
    return path;
}

TextBoxLayout LayOutTextBox(const QString& text, const TText& face, const TTextBox& box, FontResolver* fonts) {
    if (text.size() > kMaxBoxTextCharacters)
        throw std::length_error("the text of a box holds " + std::to_string(text.size()) + " characters, more than " +
                                std::to_string(kMaxBoxTextCharacters));
    Fitter fitter(text, face, box, fonts);
    Trial fitted = fitter.Fit();

    TextBoxLayout out;
    out.Text = text;
    out.Font = fitted.Font;
    out.FontHeight = fitted.Magnitude == (face.Height == 0 ? kDefaultCharHeight : std::abs(int64_t(face.Height)))
                         ? face.Height
                         : int(fitter.Sign() * fitted.Magnitude);
    out.LinesNeeded = int(std::min<int64_t>(fitted.Lines, std::numeric_limits<int>::max()));
    out.Width = box.Width;
    const int64_t shown = std::min<int64_t>(fitted.Lines, std::max<int64_t>(1, fitted.Capacity));
    const int cell = fitted.Font.CellHeight();
    const int64_t content = std::llround(double(shown - 1) * fitted.Pitch) + cell;
    out.Height = box.Height > 0 ? box.Height : content;
    int64_t offset = box.VAlign == 1 ? (out.Height - content) / 2 : box.VAlign == 2 ? out.Height - content : 0;
    offset = std::max<int64_t>(offset, 0);

    QTextLayout& layout = *fitted.Layout;
    const int width = std::clamp(box.Width, 1, kMaxLineWidth);
    for (int64_t i = 0; i < shown; ++i) {
        QTextLine line = layout.lineAt(int(i));
        LaidOutLine laid;
        laid.Start = line.textStart();
        laid.Length = line.textLength();
        laid.Top = int(std::clamp<int64_t>(offset + std::llround(double(i) * fitted.Pitch), 0, kMaxLineWidth));
        if (i + 1 == shown && shown < fitted.Lines) {
            // The text goes on: this line ends in "…" instead.
            const QString kept = Shortened(text.mid(laid.Start, laid.Length), fitted.Font.Font, width);
            laid.Length = int(kept.size()) - 1;
            laid.Ellipsis = true;
            out.ellipsis_ = std::make_unique<QTextLayout>(kept, fitted.Font.Font);
            UseEmojiFace(*out.ellipsis_, fitted.Font.Font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
            out.ellipsis_->setTextOption(option);
            out.ellipsis_->setCacheEnabled(true);
            out.ellipsis_->beginLayout();
            line = out.ellipsis_->createLine();
            line.setLineWidth(kMaxLineWidth);
            out.ellipsis_->endLayout();
        }
        laid.X = box.HAlign == 3 ? 0 : AlignedX(box.HAlign, box.Width, line.naturalTextWidth());
        line.setPosition(QPointF(laid.X, laid.Top + fitted.Font.Ascent - line.ascent()));
        out.Lines.push_back(laid);
    }
    out.lines_ = std::move(fitted.Layout);
    return out;
}

}  // namespace vesk
