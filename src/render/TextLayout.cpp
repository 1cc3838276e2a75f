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
#include <optional>
#include <stdexcept>

#include "render/EmojiText.h"
#include "render/GlyphOutlines.h"

namespace vesk {
namespace {

constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
// Wider than any picture, and well within what Qt's fixed-point widths hold.
constexpr int kMaxLineWidth = 1 << 20;
// Line heights beyond this many percent are taken as this many.
constexpr int kMaxLineHeight = 100000;
// How full lines broken between words come out, on average, for the guess
// the fitting starts from.
constexpr double kLineFill = 0.92;
constexpr char16_t kEllipsis = u'\u2026';
// Qt's line breaker measures the rest of a word for each line it cuts from
// it, so a word of n characters costs n * n: words longer than this get a
// break opportunity (a zero-width space) after every this many characters.
// A line holding nothing but one of these spaces is not a line of the text.
constexpr qsizetype kLongestWord = 500;
constexpr char16_t kZeroWidthSpace = u'\u200B';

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
    std::vector<int> Indices;  // the lines of the text among the layout's
    int64_t Lines = 0;         // lines broken: all of them when Complete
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
    // `withBreaks`: the text holds zero-width spaces WithBreaksInLongWords put there.
    Fitter(const QString& text, bool withBreaks, const TText& face, const TTextBox& box, FontResolver* fonts)
        : text_(text),
          withBreaks_(withBreaks),
          face_(face),
          box_(box),
          own_(fonts ? fonts->Resolve(face) : ResolveFont(face)),
          option_(OptionFor(box)),
          width_(std::clamp(box.Width, 1, kMaxLineWidth)),
          high_(std::clamp<int64_t>(face.Height == 0 ? kDefaultCharHeight : std::abs(int64_t(face.Height)), 1,
                                    2 * int64_t(kMaxFontPixels))),
          low_(box.FitMinHeight == 0 ? high_ : std::clamp<int64_t>(std::abs(int64_t(box.FitMinHeight)), 1, high_)) {}

    // The largest face from the element's own down to the smallest allowed
    // whose lines fit; the smallest when none fits. The search starts from
    // a guess made from the lines at the element's own face and gallops to
    // the answer, then halves.
    Trial Fit() {
        Trial first = Try(high_, kNoLimit);
        if (first.Fits() || low_ == high_) return first;
        fits_ = low_ - 1;
        fails_ = high_;
        int64_t step = 1;
        if (Probe(Guess(first))) {
            while (fits_ + step < fails_ && Probe(fits_ + step)) step *= 2;
        } else {
            while (fails_ > low_ && !Probe(std::max(low_, fails_ - step))) step *= 2;
        }
        if (!found_) return Completed(std::move(*atLow_));  // nothing fits: the smallest, clamped
        while (fails_ - fits_ > 1) Probe(fits_ + (fails_ - fits_) / 2);
        return std::move(*found_);
    }

    int Sign() const { return face_.Height > 0 ? 1 : -1; }
    int64_t OwnMagnitude() const { return high_; }

private:
    // The text's width grows with the face's height, and so does the lines'
    // pitch: the height at which the text's width at `first`, poured into
    // lines a little less full than the box (they break between words),
    // would just fit.
    int64_t Guess(const Trial& first) const {
        double width = 0;
        for (const int index : first.Indices) width += first.Layout->lineAt(index).naturalTextWidth();
        const double room = kLineFill * width_;
        double guess = double(high_);
        if (width > 0 && box_.MaxLines > 0) guess = std::min(guess, high_ * box_.MaxLines * room / width);
        if (width > 0 && box_.Height > 0 && first.Pitch > 0)
            guess = std::min(guess, high_ * std::sqrt(box_.Height * room / (width * first.Pitch)));
        return std::clamp<int64_t>(int64_t(guess), low_, high_ - 1);
    }

    // Tries a height, and moves the bounds of the search by what it found.
    bool Probe(int64_t magnitude) {
        Trial t = Try(magnitude, -1);
        if (t.Fits()) {
            fits_ = magnitude;
            found_ = std::move(t);
            return true;
        }
        fails_ = magnitude;
        if (magnitude == low_) atLow_ = std::move(t);
        return false;
    }

    // The face at a height and the text's lines in it; a `stopAfter` of -1
    // stops once past the lines the box holds.
    Trial Try(int64_t magnitude, int64_t stopAfter) const {
        Trial t;
        t.Magnitude = magnitude;
        const ResolvedFont sized = magnitude == high_ ? own_ : AtHeight(own_.Font, int(Sign() * magnitude));
        t.Font = WithLetterSpacing(sized, box_.LetterSpacing);
        const double spacing = t.Font.CellHeight() + std::max<qreal>(0, QFontMetricsF(t.Font.Font).leading());
        t.Pitch = spacing * std::clamp(box_.LineHeight, 0, kMaxLineHeight) / 100.0;
        t.Capacity = LinesHeld(box_, t.Font.CellHeight(), t.Pitch);
        if (box_.MaxLines > 0) t.Capacity = std::min<int64_t>(t.Capacity, box_.MaxLines);
        Break(t, stopAfter < 0 ? t.Capacity : stopAfter);
        return t;
    }

    // Breaks the text into lines, stopping once more than `stopAfter` are made.
    void Break(Trial& t, int64_t stopAfter) const {
        t.Layout = std::make_unique<QTextLayout>(text_, t.Font.Font);
        UseEmojiFace(*t.Layout, t.Font.Font);
        t.Layout->setTextOption(option_);
        t.Layout->setCacheEnabled(true);
        t.Indices.clear();
        t.Lines = 0;
        t.Complete = true;
        t.Layout->beginLayout();
        for (;;) {
            QTextLine line = t.Layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width_);
            if (rightToLeftJustified_) WidenForTrailingSpaces(line, t.Font.Font);
            if (withBreaks_ && line.textLength() == 1 && text_[line.textStart()] == kZeroWidthSpace) continue;
            t.Indices.push_back(line.lineNumber());
            if (++t.Lines > stopAfter) {
                t.Complete = false;
                break;
            }
        }
        t.Layout->endLayout();
    }

    // Qt justifies a right-to-left line to its width less its trailing
    // spaces, leaving them at the right edge: the line is widened by them,
    // unless that would take more text into it.
    void WidenForTrailingSpaces(QTextLine& line, const QFont& font) const {
        qsizetype end = line.textStart() + line.textLength();
        const qsizetype last = end;
        while (end > line.textStart() && text_[end - 1].isSpace() && text_[end - 1] != QChar::LineSeparator) --end;
        // Lines Qt does not justify (the last, and those ending in a break) are left alone.
        if (end == last || end == line.textStart() || last == text_.size()) return;
        const int length = line.textLength();
        const qreal spaces = QFontMetricsF(font).horizontalAdvance(text_.mid(end, last - end));
        line.setLineWidth(width_ + spaces);
        if (line.textLength() != length) line.setLineWidth(width_);
    }

    Trial Completed(Trial t) const {
        if (!t.Complete) Break(t, kNoLimit);
        return t;
    }

    const QString& text_;
    const bool withBreaks_;
    const TText& face_;
    const TTextBox& box_;
    const ResolvedFont own_;  // the element's own face, without letter spacing
    const QTextOption option_;
    const int width_;
    const bool rightToLeftJustified_ = box_.HAlign == 3 && text_.isRightToLeft();
    const int64_t high_, low_;  // the heights the search runs between, without their sign
    int64_t fits_ = 0, fails_ = 0;
    std::optional<Trial> found_;  // the trial at fits_
    std::optional<Trial> atLow_;  // the smallest height's, when it does not fit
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
        return line.left(end) + QChar(kEllipsis);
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
    return lo == 0 ? QString(QChar(kEllipsis)) : ended(cuts[lo - 1]);
}

// `text` with a zero-width space after every kLongestWord characters of a
// word longer than that (where a character ends).
QString WithBreaksInLongWords(const QString& text) {
    if (text.size() <= kLongestWord) return text;  // no word that long
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    QString out;
    qsizetype copied = 0, wordStart = 0;
    for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
        for (qsizetype cut = wordStart + kLongestWord; cut < next; cut += kLongestWord) {
            graphemes.setPosition(cut);
            if (!graphemes.isAtBoundary()) cut = graphemes.toNextBoundary();
            if (cut < 0 || cut >= next) break;
            if (out.isEmpty()) out.reserve(text.size() + text.size() / kLongestWord);
            out += QStringView(text).mid(copied, cut - copied);
            out += QChar(kZeroWidthSpace);
            copied = cut;
        }
        wordStart = next;
    }
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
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

QTextLine TextBoxLayout::ShownLine(size_t i) const {
    return Lines[i].Ellipsis ? ellipsis_->lineAt(0) : lines_->lineAt(indices_[i]);
}

void TextBoxLayout::Draw(QPainter& painter) const {
    for (size_t i = 0; i < Lines.size(); ++i) ShownLine(i).draw(&painter, QPointF());
}

QPainterPath TextBoxLayout::GlyphOutlines() const {
    QPainterPath path;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const QTextLine line = ShownLine(i);
        for (const QGlyphRun& run : line.glyphRuns()) AddGlyphOutlines(path, run);
    }
    return path;
}

TextBoxLayout LayOutTextBox(const QString& text, const TText& face, const TTextBox& box, FontResolver* fonts) {
    if (text.size() > kMaxBoxTextCharacters)
        throw std::length_error("the text of a box holds " + std::to_string(text.size()) + " characters, more than " +
                                std::to_string(kMaxBoxTextCharacters));
    TextBoxLayout out;
    out.Text = WithBreaksInLongWords(text);
    Fitter fitter(out.Text, out.Text.size() != text.size(), face, box, fonts);
    Trial fitted = fitter.Fit();

    out.Font = fitted.Font;
    out.FontHeight = fitted.Magnitude == fitter.OwnMagnitude() ? face.Height : int(fitter.Sign() * fitted.Magnitude);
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
        QTextLine line = layout.lineAt(fitted.Indices[size_t(i)]);
        LaidOutLine laid;
        laid.Start = line.textStart();
        laid.Length = line.textLength();
        laid.Top = int(std::clamp<int64_t>(offset + std::llround(double(i) * fitted.Pitch), 0, kMaxLineWidth));
        if (i + 1 == shown && shown < fitted.Lines) {
            // The text goes on: this line ends in "…" instead.
            const QString kept = Shortened(out.Text.mid(laid.Start, laid.Length), fitted.Font.Font, width);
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
    out.indices_.assign(fitted.Indices.begin(), fitted.Indices.begin() + shown);
    return out;
}

}  // namespace vesk
