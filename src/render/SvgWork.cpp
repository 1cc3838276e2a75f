#include "render/SvgWork.h"

#include <algorithm>

namespace vesk {

namespace {

// Bounds measured on Qt SVG 6.4 in a Release build, each keeping its part
// of the parsing to a small fraction of a second.
//
// Selectors and declarations in all style sheets: each costs Qt about 1.5 us
// and 0.7 KB to read and index.
constexpr long long kMaxStyleItems = 50000;
// Style work: selector tries, selectors x elements (an element with a long
// class attribute counts once more for every 16 characters of it, which Qt
// splits at every try), and fits, selectors that fit an element, each
// weighted by the declarations it then applies (one per 8 characters of
// its block) and counted three times; a fitting selector with combinators
// then tries the element's ancestors. A try takes about 40 ns among a few
// thousand elements and three times that among 200,000 (the work is counted
// more the more elements there are): at most about 0.15 s.
constexpr long long kMaxStyleWork = 3000000;
constexpr long long kElementsPerExtraWork = 100000;
constexpr long long kFitTries = 3;
// Stops added to gradients, each times the stops already in its gradient
// (inherited ones too): under a nanosecond each.
constexpr long long kMaxStopWork = 100000000;
// Gradients inheriting their stops from gradients inheriting theirs: Qt
// follows the chain recursively while it draws.
constexpr int kMaxGradientChain = 64;

// The element names Qt's style selector gives only to elements of that
// name (compared without case); a selector for any other name is taken to
// fit every element.
constexpr const char16_t* kOwnNames[] = {u"svg",  u"g",    u"defs",    u"switch",   u"circle", u"ellipse", u"image",
                                         u"line", u"path", u"polygon", u"polyline", u"rect",   u"text",    u"use"};
static_assert(std::size(kOwnNames) == SvgWork::kOwnNameCount);

int OwnName(QStringView name) {
    for (size_t k = 0; k < std::size(kOwnNames); ++k)
        if (name.compare(QStringView(kOwnNames[k]), Qt::CaseInsensitive) == 0) return int(k);
    return -1;
}

bool IsGradient(QStringView name) { return name == u"linearGradient" || name == u"radialGradient"; }

// The style sheet with its comments made spaces and the insides of its
// strings made neutral, so that only the braces, semicolons and commas of
// its structure remain. A string ends at a line break, as in CSS.
QString Neutral(QStringView css) {
    QString out = css.toString();
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n;) {
        if (out[i] == u'/' && i + 1 < n && out[i + 1] == u'*') {
            qsizetype end = out.indexOf(u"*/", i + 2);
            end = end < 0 ? n : end + 2;
            std::fill(out.begin() + i, out.begin() + end, u' ');
            i = end;
        } else if (out[i] == u'"' || out[i] == u'\'') {
            const QChar quote = out[i++];
            for (; i < n && out[i] != quote && out[i] != u'\n' && out[i] != u'\r' && out[i] != u'\f'; ++i) {
                if (out[i] == u'\\' && i + 1 < n) out[i++] = u'_';
                out[i] = u'_';
            }
            ++i;
        } else if (out[i] == u'\\' && i + 1 < n && out[i + 1] != u'\n') {
            out[i + 1] = u'_';  // an escaped character is part of a name; the backslash stays
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

// The selectors of a rule, split at commas outside brackets and parentheses
// (at every comma when those do not close).
std::vector<QStringView> SplitSelectors(QStringView prelude, bool anyComma = false) {
    std::vector<QStringView> out;
    int nest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= prelude.size(); ++i) {
        const QChar c = i < prelude.size() ? prelude[i] : QChar(u',');
        if (c == u'[' || c == u'(') ++nest;
        if ((c == u']' || c == u')') && nest > 0) --nest;
        if (c == u',' && (nest == 0 || anyComma || i == prelude.size())) {
            if (QStringView s = prelude.mid(start, i - start).trimmed(); !s.isEmpty()) out.push_back(s);
            start = i + 1;
        }
    }
    return nest > 0 && !anyComma ? SplitSelectors(prelude, true) : out;
}

std::string TooDeep() {
    return "the SVG has gradients that inherit from each other more than " + std::to_string(kMaxGradientChain) +
           " deep";
}

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80; }

}  // namespace

void SvgWork::Element(QStringView name, int depth) {
    ++elements_;
    ++classWeight_;
    maxDepth_ = std::max(maxDepth_, depth);
    lastGradient_ = IsGradient(name) ? int(gradients_.size()) : -1;
    if (lastGradient_ >= 0) gradients_.emplace_back();
    if (const int k = OwnName(name); k >= 0) ++names_[size_t(k)];
}

// Ids and classes are counted by their hash: two that share one only make
// the count larger.
void SvgWork::Id(QStringView id) {
    ++ids_[qHash(id)];
    if (lastGradient_ < 0) return;
    QString key = id.toString();
    if (!gradientIds_.contains(key)) gradientIds_.insert(std::move(key), lastGradient_);
}

void SvgWork::Classes(QStringView classes) {
    classWeight_ += classes.size() / 16;
    maxClassChars_ = std::max<long long>(maxClassChars_, classes.size());
    for (QStringView word : classes.tokenize(u' ', Qt::SkipEmptyParts))
        for (QStringView part : word.tokenize(QLatin1String("\t\n\r"), Qt::SkipEmptyParts)) ++classes_[qHash(part)];
}

void SvgWork::Href(QStringView href) {
    if (lastGradient_ >= 0 && href.startsWith(u'#')) gradients_[size_t(lastGradient_)].href = href.mid(1).toString();
}

// Qt adds a stop to the gradient begun last, even one already closed (in
// another gradient), or to none: it is counted for the gradient begun last.
void SvgWork::Stop() {
    if (!gradients_.empty()) ++gradients_.back().own;
}

// Which elements a compound selector can fit at most: those with its id,
// else with its class, else of its name (when Qt names no other elements
// so), else all. What is in brackets or parentheses (:not(.a)) narrows
// nothing.
void SvgWork::Key(QStringView compound, Selector& s) {
    for (qsizetype k = 0; k < compound.size();) {
        const QChar c = compound[k];
        if (c == u'[' || c == u'(') {
            int nest = 0;
            for (; k < compound.size(); ++k) {
                if (compound[k] == u'[' || compound[k] == u'(') ++nest;
                if ((compound[k] == u']' || compound[k] == u')') && --nest == 0) break;
            }
            ++k;
            continue;
        }
        qsizetype e = k + 1;
        while (e < compound.size() && IsNameChar(compound[e])) ++e;
        const QStringView word = compound.mid(k + 1, e - k - 1);
        if (c == u'#' && !word.isEmpty()) {
            s.key = Selector::Key::Id, s.name = qHash(word);
            return;
        }
        if (c == u'.' && !word.isEmpty() && s.key != Selector::Key::Class)
            s.key = Selector::Key::Class, s.name = qHash(word);
        if (const int own = k == 0 ? OwnName(compound.left(e)) : -1; own >= 0)
            s.key = Selector::Key::Name, s.name = own, s.ownName = own;
        k = e;
    }
}

// Every rule of the sheet: its selectors, each weighted by the size of its
// block. The rules inside at-rule blocks (@media) count as rules too.
void SvgWork::StyleSheet(QStringView css) {
    if (!css.trimmed().isEmpty()) ++sheets_;  // Qt looks each sheet up for every element
    const QString text = Neutral(css);
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'}' || text[i] == u';') {
            start = i + 1;  // the end of an at-rule's block or statement
            continue;
        }
        if (text[i] != u'{') continue;
        const QStringView prelude = QStringView(text).mid(start, i - start).trimmed();
        if (prelude.startsWith(u'@')) {  // its block is read as rules
            start = i + 1;
            continue;
        }
        qsizetype end = i + 1;
        for (int nest = 1; end < n && nest > 0; ++end) {
            if (text[end] == u'{') ++nest;
            if (text[end] == u'}') --nest;
            if (text[end] == u';') ++declarations_;
        }
        ++declarations_;  // the last one, up to the brace
        const long long weight = 1 + (end - i + 6) / 8;
        for (QStringView selector : SplitSelectors(prelude)) {
            Selector s;
            // The last compound selector decides which elements it can fit;
            // with combinators, each fitting element's ancestors are looked at.
            qsizetype last = selector.size();
            int nest = 0;
            while (last > 0) {
                const QChar c = selector[last - 1];
                if (c == u']' || c == u')') ++nest;
                if ((c == u'[' || c == u'(') && nest > 0) --nest;
                if (nest == 0 && (c.isSpace() || c == u'>' || c == u'+' || c == u'~')) break;
                --last;
            }
            const QStringView compound = selector.mid(last);
            s.weight = weight;
            s.ancestors = last > 0 ? 1 + int(std::min<qsizetype>(selector.size(), 1 << 20)) / 2 : 0;
            if (!compound.contains(u'\\')) Key(compound, s);
            selectors_.push_back(std::move(s));
        }
        i = end - 1;
        start = end;
    }
}

long long SvgWork::Fitting(const Selector& s) const {
    switch (s.key) {
    case Selector::Key::Id: return ids_.value(s.name);
    case Selector::Key::Class: return classes_.value(s.name);
    case Selector::Key::Name: return names_[s.name];
    case Selector::Key::All: break;
    }
    return elements_;
}

std::string SvgWork::StyleVerdict() const {
    const long long rules = static_cast<long long>(selectors_.size());
    if (rules + declarations_ > kMaxStyleItems)
        return "the SVG has too many style rules (" + std::to_string(rules) + " selectors and " +
               std::to_string(declarations_) + " declarations; at most " + std::to_string(kMaxStyleItems) + " in all)";
    const auto scaled = [&](long long work) { return work + work * elements_ / kElementsPerExtraWork; };
    // Each try of an element may split its class list.
    const long long elementTries = 1 + maxClassChars_ / 16;
    // Qt files a selector by its id, else by the name of its elements, and
    // tries it on those elements alone; any other selector on all of them.
    long long tries = std::min(sheets_, kMaxStyleWork) * elements_;
    for (const Selector& s : selectors_) {
        const long long on = s.key == Selector::Key::Id ? Fitting(s) * elementTries
                             : s.ownName >= 0           ? names_[size_t(s.ownName)] * elementTries
                                                        : classWeight_;
        tries = std::min(tries + on, kMaxStyleWork + 1);
    }
    if (scaled(tries) > kMaxStyleWork)
        return "the SVG has too many style rules for its elements (" + std::to_string(rules) + " rules x " +
               std::to_string(elements_) + " elements)";
    long long work = tries;
    for (const Selector& s : selectors_) {
        // One with combinators that fits may then try every ancestor.
        const long long walk = s.ancestors > 0 ? (maxDepth_ + s.ancestors) * elementTries : 0;
        work = std::min(work + Fitting(s) * (kFitTries * s.weight + walk), kMaxStyleWork + 1);
    }
    if (scaled(work) > kMaxStyleWork)
        return "the SVG has style rules that fit too many of its elements (" + std::to_string(rules) + " rules x " +
               std::to_string(elements_) + " elements)";
    return {};
}

// A gradient holds its own stops and those of the gradient it inherits
// from; each own stop is added to a copy of all it holds so far.
std::string SvgWork::GradientVerdict() const {
    struct Held {
        long long stops = 0;
        int depth = 0;
    };
    std::vector<Held> held(gradients_.size());  // depth 0: not yet counted
    long long work = 0, most = 0;
    const auto inherits = [&](int g) {
        const QString& href = gradients_[size_t(g)].href;
        const auto next = href.isEmpty() ? gradientIds_.constEnd() : gradientIds_.constFind(href);
        return next == gradientIds_.constEnd() ? -1 : *next;
    };
    for (int g = 0; g < int(gradients_.size()); ++g) {
        // The chain up from this gradient to one already counted, without
        // recursion; a loop ends it (Qt follows none).
        std::vector<int> chain{g};
        for (int next = inherits(g); next >= 0; next = inherits(next)) {
            if (held[size_t(next)].depth > 0 || std::find(chain.begin(), chain.end(), next) != chain.end()) break;
            if (int(chain.size()) > kMaxGradientChain) return TooDeep();
            chain.push_back(next);
        }
        for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
            if (held[size_t(*k)].depth > 0) continue;
            const int next = inherits(*k);
            const Held from = next >= 0 && next != *k ? held[size_t(next)] : Held{};
            const long long own = gradients_[size_t(*k)].own;
            const Held mine{std::min(from.stops + own, kMaxStopWork), from.depth + 1};
            if (mine.depth > kMaxGradientChain) return TooDeep();
            held[size_t(*k)] = mine;
            most = std::max(most, mine.stops);
            work = std::min(work + own * mine.stops, kMaxStopWork + 1);
        }
    }
    if (work > kMaxStopWork)
        return "the SVG has gradients with too many stops (" + std::to_string(most) + " stops in one gradient)";
    return {};
}

std::string SvgWork::Verdict() const {
    if (std::string why = StyleVerdict(); !why.empty()) return why;
    return GradientVerdict();
}

}  // namespace vesk
