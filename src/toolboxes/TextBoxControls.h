#pragma once
// The box settings of the Properties toolbox's Text page: a box on or off
// with its width and height, the four horizontal and three vertical
// alignments, shrinking to fit with its smallest height, the most lines
// shown, line height, letter spacing and the outline's width and colour.
#include <QWidget>

#include "document/Element.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

namespace vesk {

class ColorPanel;

class TextBoxControls : public QWidget {
    Q_OBJECT
public:
    explicit TextBoxControls(QWidget* parent = nullptr);

    // Shows `box`; a box switched on later starts `width` wide (the text's
    // own width).
    void Load(const TTextBox& box, int32_t width);
    // The settings shown, written into `box`. `loaded` is the box as
    // loaded: a control still showing what it showed for a value beyond its
    // range leaves that value as it was.
    void Apply(TTextBox& box, const TTextBox& loaded) const;

    QCheckBox* boxCheck = nullptr;
    QSpinBox* widthSpin = nullptr;
    QSpinBox* heightSpin = nullptr;      // 0: the box grows with its text
    QButtonGroup* horizontal = nullptr;  // ids 0 left, 1 centre, 2 right, 3 justified
    QButtonGroup* vertical = nullptr;    // ids 0 top, 1 middle, 2 bottom
    QCheckBox* fitCheck = nullptr;
    QSpinBox* fitMinSpin = nullptr;               // the smallest height, as "style" counts it
    QSpinBox* maxLinesSpin = nullptr;             // 0: no limit
    QSpinBox* lineHeightSpin = nullptr;           // percent
    QDoubleSpinBox* letterSpacingSpin = nullptr;  // pixels, in tenths
    QSpinBox* outlineWidthSpin = nullptr;
    ColorPanel* outlineColourPanel = nullptr;

signals:
    // A setting changed by the user (the outline colour panel reports its
    // clicks itself).
    void changed();

private:
    void UpdateEnabled();
};

}  // namespace vesk
