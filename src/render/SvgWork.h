#pragma once
// The work Qt's SVG renderer would do for a file beyond reading it once,
// counted during CheckSvg's pass over the markup, so that a file whose
// parsing or first drawing would take seconds is refused before Qt sees it:
// - style sheets: every sheet is looked up for every element, a selector
//   is tried on every element (or on those of its id or element name), and
//   one that fits an element has its declarations applied to it (rules x
//   elements); the sheets themselves take memory per selector and
//   declaration;
// - gradients: each stop is added to a copy of the stops before it (stops
//   squared), stops inherited through xlink:href count too, and chains of
//   inheriting gradients are followed recursively.
// Where the count cannot tell what Qt will do, it counts the most work.
#include <QHash>
#include <QString>
#include <QStringView>
#include <array>
#include <string>
#include <vector>

namespace vesk {

class SvgWork {
public:
    static constexpr size_t kOwnNameCount = 14;

    // An element of the file, in document order, `depth` elements deep;
    // then its id (or xml:id), class and links.
    void Element(QStringView name, int depth);
    void Id(QStringView id);
    void Classes(QStringView classes);
    void Href(QStringView href);
    // A <stop>.
    void Stop();
    // The text of a <style> element, one piece as the XML reader gives it.
    void StyleSheet(QStringView css);

    // Empty when the work stays within bounds; otherwise why not.
    std::string Verdict() const;

private:
    struct Selector {
        enum class Key { All, Id, Class, Name } key = Key::All;
        size_t name = 0;       // the hash of the id or class, or the index of the name
        long long weight = 1;  // the declarations it applies where it fits
        int ancestors = 0;     // with combinators: the compounds to match on the way up
        int ownName = -1;      // the element name it starts with, when Qt gives it to those elements alone
    };
    struct Gradient {
        long long own = 0;
        QString href;
    };
    static void Key(QStringView compound, Selector& s);
    long long Fitting(const Selector& s) const;
    std::string StyleVerdict() const;
    std::string GradientVerdict() const;

    long long elements_ = 0, classWeight_ = 0, maxClassChars_ = 0, declarations_ = 0, sheets_ = 0;
    int maxDepth_ = 0;
    std::vector<Selector> selectors_;
    QHash<size_t, long long> ids_, classes_;
    std::array<long long, kOwnNameCount> names_{};
    std::vector<Gradient> gradients_;
    QHash<QString, int> gradientIds_;
    int lastGradient_ = -1;
};

}  // namespace vesk
