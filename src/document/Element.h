#pragma once
// The element record, the fixed element table and the whole-document snapshot.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raster/Picture.h"

namespace vesk {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Element kinds.
enum : uint8_t {
    kPicture = 0,
    kText = 1,
    kLine = 2,
    kRectangle = 3,
    kFilledRectangle = 4,
    kEllipse = 5,
    kFilledEllipse = 6,
};
inline bool IsDrawnKind(uint8_t kind) { return kind >= kText && kind <= kFilledEllipse; }

// Font of a text element. Color is also the first gradient colour of every kind.
struct TText {
    std::string Name;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int32_t Height = 0;
    int32_t Color = 0;
    friend bool operator==(const TText&, const TText&) = default;
};

// How a text element is laid out. A Width of 0 is a one-line text, drawn as
// written; otherwise the text flows in a Width x Height box whose top-left
// corner is the element's place (Height 0: the box grows with the text).
struct TTextBox {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t HAlign = 0;         // 0 left, 1 centre, 2 right, 3 justified (last line left)
    int32_t VAlign = 0;         // 0 top, 1 middle, 2 bottom
    int32_t FitMinHeight = 0;   // the smallest font height fitting may shrink to, as "style" counts it; 0 never shrink
    int32_t MaxLines = 0;       // 0: as many as the box holds
    int32_t LineHeight = 100;   // percent of the font's own line spacing
    int32_t LetterSpacing = 0;  // tenths of a pixel, negative allowed
    int32_t OutlineWidth = 0;   // pixels; 0 no outline
    int32_t OutlineColor = 0;
    bool Flows() const { return Width > 0; }
    friend bool operator==(const TTextBox&, const TTextBox&) = default;
};

// The ranges the box settings are kept in: the verbs that set them take a
// number beyond its range as the nearest end of it.
inline constexpr int32_t kMaxTextBoxSide = kMaxPictureSide;  // Width, Height, MaxLines, either sign of FitMinHeight
inline constexpr int32_t kMinTextLineHeight = 10;            // percent
inline constexpr int32_t kMaxTextLineHeight = 1000;          // percent
inline constexpr int32_t kMaxLetterSpacing = 1000;           // tenths of a pixel, either sign
inline constexpr int32_t kMaxOutlineWidth = 100;             // pixels

// How a picture fills its box, and where a cropped one keeps its content.
enum : int32_t { kFitStretch = 0, kFitContain = 1, kFitCover = 2 };
inline constexpr int32_t kMaxFocus = 100;    // percent across the box, 50 the centre
inline constexpr int32_t kClipEllipse = -1;  // ClipRadius: the ellipse of the box
inline constexpr int32_t kMaxClipRadius = kMaxPictureSide;

// What the last layout of a box text came to (made by the renderer, never
// saved): the font height it was fitted to and how many lines its text
// needs against how many the box shows.
struct TTextFitted {
    int32_t FontHeight = 0;
    int32_t LinesNeeded = 0;
    int32_t LinesShown = 0;
    bool Cut() const { return LinesShown < LinesNeeded; }
    friend bool operator==(const TTextFitted&, const TTextFitted&) = default;
};

// The shadow settings a shadow picture was made for.
struct TShadowKey {
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t Blur = 0;
    int32_t Color = 0;
    bool On = false;
    friend bool operator==(const TShadowKey&, const TShadowKey&) = default;
};

// The fields FinalBitmap is composed from, besides BaseBitmap.
struct TComposeKey {
    int32_t Rotation = 0, Width = 0, Height = 0, Opacity = 0, Hue = 0, Saturation = 0, Lightness = 0;
    int32_t FitMode = 0, FocusX = 0, FocusY = 0, ClipRadius = 0;
    uint8_t Kind = 0;
    friend bool operator==(const TComposeKey&, const TComposeKey&) = default;
};

// A picture file as it was read: its own bytes and format, so that it can be
// written back unchanged, plus its size.
struct SourceImage {
    std::vector<uint8_t> Bytes;
    std::string Format;  // lower-case format name as the decoder saw it: "png", "jpeg", ...
    int32_t Width = 0;
    int32_t Height = 0;
    // The picture the codec decoded these bytes to, when it says so: while
    // it lives, the bytes are an exact file of it.
    std::weak_ptr<const Picture> DecodesTo;
    // An SVG: the renderer draws it again at each size its box takes.
    bool Scalable() const { return Format == "svg"; }
};

using PicturePtr = std::shared_ptr<const Picture>;
using SourceImagePtr = std::shared_ptr<const SourceImage>;

// One element. Pictures are shared and never changed once made, so a plain
// copy of a record (undo snapshots, reordering, the toolbox backup) always
// shows exactly the look it captured.
struct TElement {
    uint8_t Kind = 0;
    std::string Source;
    int32_t LineColor = 0;
    int32_t FillColor = 0;
    int32_t GradientColor = 0;
    TPoint LineStart;
    TPoint LineEnd;
    int32_t LineWidth = 0;
    int32_t CornerRadius = 0;
    int32_t GradientType = 0;
    int32_t GradientAngle = 0;
    int32_t GradientScale = 100;
    SourceImagePtr SourcePicture;  // kind 0: the file as read
    PicturePtr BaseBitmap;         // kind 0: natural size; drawn kinds: the drawing
    PicturePtr FinalBitmap;        // null until first composed
    PicturePtr ShadowBitmap;       // null until first built
    std::string LoadedPath;
    int32_t NaturalWidth = 0;
    int32_t NaturalHeight = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Rotation = 0;
    uint8_t Opacity = 100;
    int32_t ShadowOffsetX = 5;
    int32_t ShadowOffsetY = 5;
    int32_t ShadowBlur = 5;
    int32_t ShadowColor = 0;
    bool ShadowOn = false;
    TText Font;
    TTextBox Box;        // kind 1: the text's box, spacing and outline
    TTextFitted Fitted;  // kind 1: the last layout of a box text
    // Kind 1: the characters of its text no font on this machine has (each
    // drawn as an empty box), as its last drawing found them; never saved.
    std::vector<char32_t> MissingGlyphs;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Deleted = false;
    bool Visible = true;
    bool Locked = false;
    int32_t RotatedSide = 0;
    int32_t ShadowRotation = 0;
    TShadowKey ShadowKey;
    int32_t Hue = 0;
    int32_t Saturation = 0;
    int32_t Lightness = 0;
    // Kind 0: how the picture fills its box (kFitStretch, kFitContain,
    // kFitCover), the part a cover keeps (percent across and down), and the
    // rounded clip of its corners (pixels; kClipEllipse the box's ellipse).
    // Shapes keep their own CornerRadius: theirs is drawn with the outline
    // and travels with the drawing tools' template.
    int32_t FitMode = kFitStretch;
    int32_t FocusX = 50;
    int32_t FocusY = 50;
    int32_t ClipRadius = 0;
    // What FinalBitmap was last composed from (the base picture held weakly,
    // so a replaced one never matches), for skipping a compose that would
    // make the same picture again.
    std::weak_ptr<const Picture> FinalFrom;
    TComposeKey FinalKey;

    TShadowKey CurrentShadowKey() const { return {ShadowOffsetX, ShadowOffsetY, ShadowBlur, ShadowColor, ShadowOn}; }
    TComposeKey CurrentComposeKey() const {
        return {Rotation,  Width,   Height, Opacity, Hue,        Saturation,
                Lightness, FitMode, FocusX, FocusY,  ClipRadius, Kind};
    }
    // A picture made at its box rather than drawn stretched from its own size.
    bool FittedToBox() const { return Kind == kPicture && (FitMode != kFitStretch || ClipRadius != 0); }
    // A picture whose final picture is made again at each size of its box.
    bool MadeAtItsBox() const { return DrawnAtItsBox() || FittedToBox(); }
    // A picture drawn from its source at every size its box takes (an SVG),
    // not stretched from one drawing.
    bool DrawnAtItsBox() const { return Kind == kPicture && SourcePicture && SourcePicture->Scalable(); }
    bool FinalIsCurrent() const {
        return FinalBitmap && BaseBitmap && FinalKey == CurrentComposeKey() && FinalFrom.lock() == BaseBitmap;
    }
};

inline constexpr int kFirstIndex = -2;  // EditBackup
inline constexpr int kLastIndex = 52;
inline constexpr int kEditBackup = -2;
inline constexpr int kToolTemplate = -1;
inline constexpr int kMaxElements = 51;
inline constexpr int kTableSize = kLastIndex - kFirstIndex + 1;  // 55

// The element table, indexed -2..52.
class ArrElements {
public:
    TElement& operator[](int index) { return entries_[size_t(index - kFirstIndex)]; }
    const TElement& operator[](int index) const { return entries_[size_t(index - kFirstIndex)]; }
    static bool InTable(int index) { return index >= kFirstIndex && index <= kLastIndex; }

private:
    std::array<TElement, kTableSize> entries_;
};

// One whole-document snapshot.
struct TEditState {
    ArrElements Elements;
    int32_t ElementCount = 0;
    TRect CanvasRect;
    int32_t Selected = -1;
};

}  // namespace vesk
