#pragma once
// The Layers toolbox: a non-modal tool window listing the elements front to
// back, one painted row each, where the user hides, locks, selects, reorders
// by dragging and sets the selected element's opacity.
//
// The main window owns one instance for the whole run. It points
// OnElementChanged at its canvas repaint, calls RefreshLayers at the end of
// every canvas repaint while the toolbox is visible, and hands over its
// "Layers" menu item as OwnerMenuItem each time it toggles the toolbox.
#include <QAction>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "toolboxes/LayersGeometry.h"
#include "toolboxes/LayersThumbnails.h"

class QPainter;
class QScrollArea;
class QSlider;

namespace vesk {

class Document;
class TLayersForm;

// The painted list inside the scroll box. It holds no rows of its own: its
// paint and mouse events go to the toolbox.
class TLayersList : public QWidget {
    Q_OBJECT
public:
    TLayersList(TLayersForm& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TLayersForm& form_;
};

class TLayersForm : public QWidget {
    Q_OBJECT
public:
    TLayersForm(QWidget* owner, Document& doc);

    // Controls.
    QScrollArea* rowsScroll = nullptr;  // scroll box around the list
    TLayersList* rows = nullptr;        // the painted list
    QSlider* opacitySlider = nullptr;   // opacity of the selected element, on its row

    // The main window's "Layers" menu item: its check mark is cleared when
    // the toolbox hides. May be null; becomes null when the item is deleted.
    QPointer<QAction> OwnerMenuItem;
    // Called after the toolbox changed the document (a click or a drag on a
    // row); the main window points it at its canvas repaint.
    std::function<void()> OnElementChanged;
    // True while the toolbox itself moves opacitySlider, so that OpacitySliderChange ignores it.
    bool Updating = false;

    // State of the list.
    int DraggedRow = -1;                // element whose row is being dragged, -1 none
    int SizedCount = 0;                 // element count the list was last grown for
    int ListRight = kInitialListRight;  // right end of the rows: list width - 4
    int PressY = 0;                     // y of the last press, in list coordinates

    // Brings the list up to date with the document: grows the list for a
    // larger element count, puts the slider on the selected row and asks for
    // the visible rows to be painted again. Cheap: thumbnails are made once
    // per picture, and only the visible part of the list is ever painted.
    void RefreshLayers();

    // Mouse handling of the list, in list coordinates (any button).
    void RowsMouseDown(int x, int y);
    void RowsMouseMove(int x, int y);
    void RowsMouseUp(int x, int y);
    // The slider moved to `position` (0..100).
    void OpacitySliderChange(int position);

    // Painting of the list (the list's paint event calls PaintList).
    void PaintList(QPainter& painter, const QRect& exposed);
    void DrawRow(QPainter& painter, int index);
    void DrawThumbnail(QPainter& painter, int index, int top);

    // Where the toolbox first opens, its frame's top-left corner: at the
    // right edge of the main window's screen, 5 pixels below the main
    // window's top.
    QPoint ScreenEdgePlace(const QWidget& mainWindow) const;

    // Area of the row of element `index` in the list.
    QRect RowRect(int index) const;
    bool DragInProgress() const { return DraggedRow >= 0 && dragMoved_; }
    ThumbnailCache& Thumbnails() { return thumbs_; }

protected:
    void showEvent(QShowEvent* event) override;                  // FormShow
    void resizeEvent(QResizeEvent* event) override;              // FormResize
    void hideEvent(QHideEvent* event) override;                  // FormHide
    bool eventFilter(QObject* watched, QEvent* event) override;  // the scroll box's viewport resized

private:
    void UpdateSlider();
    void SetupFonts();
    void DrawText(QPainter& painter, int x, int y, const QString& text);
    void NotifyChanged();

    Document& doc_;
    ThumbnailCache thumbs_;
    bool dragMoved_ = false;  // the pointer moved since the press: the row floats
    int dragY_ = 0;           // last pointer y of the drag
    QFont rowFont_, boldFont_;
    int ascent_ = 0;
};

}  // namespace vesk
