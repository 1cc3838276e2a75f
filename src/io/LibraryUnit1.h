#pragma once
// The picture library window: the categories of the library folder in a
// drop-down list, and the pictures of the chosen category as a grid of
// thumbnails with their names and sizes. A click on a thumbnail closes the
// window with OK; the main window then imports the chosen picture.
//
// Created once at start-up and kept; the thumbnail slots (frame, picture,
// caption) are made on demand and reused by every category and showing.
// Each showing reads the library folders afresh. While a category loads, the window
// shows "Loading..." and the wait cursor, the grid is disabled, and pending
// events run between pictures so the window stays responsive; choosing
// another category meanwhile abandons the load in progress.
#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class QWidget;

namespace vesk {

class Document;
class Prompts;

inline constexpr const char* kLibraryCaption = "Import from Library";
inline constexpr const char* kNoLibraryMessage = "Error: No library found";
inline constexpr const char* kSelectCategory = "Select category";
inline constexpr const char* kLoadingCaption = "Loading...";

class TLibraryForm1 : public QDialog {
    Q_OBJECT
public:
    // The canvas height of `document` decides which pictures are scaled.
    TLibraryForm1(QWidget* owner, Prompts& prompts, const Document& document);

    QLabel* CategoryLabel = nullptr;
    QComboBox* CB1 = nullptr;
    QScrollArea* SB = nullptr;
    QFrame* Panel1 = nullptr;  // never shown

    // The library folders in lookup order, each ending with a separator;
    // set before each showing. Their categories and pictures merge.
    QStringList LibraryFolders;
    // The file names of the current category's pictures.
    QStringList FileList;
    std::vector<QFrame*> ThumbFrames;
    std::vector<QLabel*> ThumbPictures;
    std::vector<QLabel*> ThumbCaptions;
    // The slot clicked last; -1 until the first click.
    int ChosenIndex = -1;

    // The chosen picture, valid after a close with OK: its full path, its
    // own size and the size the library shows it at.
    QString ChosenPath() const;
    QSize ChosenOwnSize() const;
    QSize ChosenShownSize() const;

    // The slots in use by the current category.
    int ShownSlots() const { return shownSlots_; }

public slots:
    void FormShow();
    void CB1Change();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SlotFile {
        QString File;  // the entry of FileList the slot shows
        QString Path;  // where that picture is
        QSize Own;
        bool Readable = false;
    };
    void FormCreate();
    void MakeSlot();
    int CanvasHeight() const;
    void AnyLabelClick(QObject* sender);
    void Panel1MouseEnter(QFrame* frame);
    void Panel1MouseLeave(QFrame* frame);

    Prompts& prompts_;
    const Document& document_;
    QWidget* grid_ = nullptr;  // the scrolled contents of SB
    std::vector<SlotFile> slotFiles_;
    int shownSlots_ = 0;
    unsigned loadRun_ = 0;  // counts category loads, so a newer one can supersede
};

}  // namespace vesk
