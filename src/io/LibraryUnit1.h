#pragma once
// The picture library window: the categories of the library folder in a
// drop-down list, and the pictures of the chosen category as a grid of
// thumbnails with their names and sizes. A click on a thumbnail closes the
// window with OK; the main window then imports the chosen picture.
//
// Created once at start-up and kept; the thumbnail slots (frame, picture,
// caption) are made on demand and reused by every category and showing.
// Each showing reads the library folders afresh. Choosing a category lays
// out its slots at once, each captioned "Loading...", with "Loading..." as
// the window's caption and the busy cursor; worker threads then decode the
// thumbnails at the size they are shown at, and each slot fills in as its
// thumbnail arrives. The window stays responsive: the grid can be scrolled,
// and a thumbnail already in chosen, while the rest load.
// Choosing another category or closing the window meanwhile abandons the load
// in progress: what it still delivers is dropped.
#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "io/LibraryThumbnail.h"

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class QThreadPool;
class QTimer;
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
    // Waits for the thumbnail being decoded, if any; the rest are dropped.
    ~TLibraryForm1() override;

    QLabel* CategoryLabel = nullptr;
    QComboBox* categoryCombo = nullptr;
    QScrollArea* gridScroll = nullptr;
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

    // Reads one thumbnail (path, canvas height) on a worker thread; taken
    // when a load starts.
    std::function<LoadedThumbnail(const QString&, int)> ThumbnailLoader = LoadThumbnail;
    // How many thumbnails are decoded at once: as many as there are cores,
    // unless set.
    void SetThumbnailThreads(int threads);

public slots:
    void FormShow();
    void CategoryChange();

signals:
    // The current category's grid is complete: every thumbnail is shown.
    void Loaded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SlotFile {
        QString File;  // the entry of FileList the slot shows
        QString Path;  // where that picture is
        QSize Own;
        bool Readable = false;
    };
    struct LoadJob;
    void FormCreate();
    void MakeSlot();
    int CanvasHeight() const;
    void StartLoad(std::vector<QString> paths);
    void CancelLoad();
    void ThumbnailsWaiting(const std::shared_ptr<LoadJob>& job, bool last);
    void TakeInThumbnails();
    void ShowThumbnail(size_t k, LoadedThumbnail&& thumb);
    void LayOutGrid();
    void FinishLoad();
    void AnyLabelClick(QObject* sender);
    void Panel1MouseEnter(QFrame* frame);
    void Panel1MouseLeave(QFrame* frame);

    Prompts& prompts_;
    const Document& document_;
    QWidget* grid_ = nullptr;  // the scrolled contents of gridScroll
    std::vector<SlotFile> slotFiles_;
    int shownSlots_ = 0;
    QString category_;              // the category shown or loading
    int arrived_ = 0;               // thumbnails of the current load shown so far
    std::shared_ptr<LoadJob> job_;  // the load in progress, shared with its workers
    QThreadPool* pool_ = nullptr;   // the workers that decode thumbnails
    QTimer* fillTimer_ = nullptr;   // takes in the thumbnails decoded meanwhile
};

}  // namespace vesk
