#pragma once
// The Canvas Size dialog and the new canvas rectangle it asks for.
#include <QDialog>
#include <string>

#include "document/Element.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace vesk {

class TDocumentForm : public QDialog {
    Q_OBJECT
public:
    explicit TDocumentForm(QWidget* owner = nullptr);

    QLabel* widthLabel = nullptr;
    QSpinBox* widthSpin = nullptr;  // width, 15..4096
    QLabel* heightLabel = nullptr;
    QSpinBox* heightSpin = nullptr;  // height, 15..1600
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Fills both fields with the canvas size, each kept within its range.
    void LoadFromCanvas(const TRect& canvas);
    int CanvasWidth() const;
    int CanvasHeight() const;
};

struct FormattedCanvas {
    TRect Rect;        // the canvas after the change
    std::string Line;  // "canvas <Left> <Top> <Right> <Bottom>"
};

// The canvas keeps its top-left corner, except that its left edge is at
// least 70, and takes the new size.
FormattedCanvas FormatCanvasRect(TRect canvas, int width, int height);

}  // namespace vesk
