#include "io/LibraryUnit1.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QMutex>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <limits>

#include "document/Document.h"
#include "io/LibraryFolder.h"
#include "io/LibraryThumbnail.h"
#include "prompts/Prompts.h"

namespace vesk {
namespace {

constexpr int kClientWidth = 732;
constexpr int kClientHeight = 412;
constexpr const char* kTagProperty = "Tag";

// Space kept right of and below the last thumbnail inside the scroll box.
constexpr int kGridMargin = 10;

// How often the grid takes in the thumbnails decoded meanwhile, in ms: often
// enough to be seen filling in, seldom enough that laying it out and painting
// it cost little beside the decoding.
constexpr int kFillInterval = 40;

}  // namespace

// The thumbnails of one load: workers take the next slot until all are taken
// or the load is cancelled, and leave what they decode in Done.
struct TLibraryForm1::LoadJob {
    std::vector<QString> Paths;  // slot k's picture
    int CanvasHeight = 0;
    std::function<LoadedThumbnail(const QString&, int)> Load;
    std::atomic<int> Next{0};
    std::atomic<int> Decoded{0};
    std::atomic<bool> Cancelled{false};
    QMutex Lock;
    std::vector<std::pair<int, LoadedThumbnail>> Done;  // decoded, not yet taken in (under Lock)
};

TLibraryForm1::TLibraryForm1(QWidget* owner, Prompts& prompts, const Document& document)
    : QDialog(owner), prompts_(prompts), document_(document) {
    setObjectName(QStringLiteral("LibraryForm1"));
    setWindowTitle(QString::fromLatin1(kLibraryCaption));
    resize(kClientWidth, kClientHeight);

    CategoryLabel = new QLabel(QStringLiteral("Category"), this);
    CategoryLabel->move(24, 12);
    CategoryLabel->adjustSize();
    CategoryLabel->setCursor(Qt::PointingHandCursor);

    categoryCombo = new QComboBox(this);
    categoryCombo->setObjectName(QStringLiteral("CB1"));
    categoryCombo->setEditable(false);
    categoryCombo->setGeometry(96, 10, 156, 23);
    categoryCombo->addItem(QString::fromLatin1(kSelectCategory));
    connect(categoryCombo, &QComboBox::activated, this, &TLibraryForm1::CategoryChange);

    gridScroll = new QScrollArea(this);
    gridScroll->setObjectName(QStringLiteral("SB"));
    gridScroll->setGeometry(8, 40, 712, 360);
    gridScroll->setWidgetResizable(false);
    grid_ = new QWidget;
    grid_->resize(0, 0);
    gridScroll->setWidget(grid_);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->installEventFilter(this);
    Panel1->hide();

    pool_ = new QThreadPool(this);
    fillTimer_ = new QTimer(this);
    fillTimer_->setSingleShot(true);
    fillTimer_->setInterval(kFillInterval);
    connect(fillTimer_, &QTimer::timeout, this, &TLibraryForm1::TakeInThumbnails);
    FormCreate();
}

TLibraryForm1::~TLibraryForm1() {
    // The workers post to this window: none may still run once it is gone.
    CancelLoad();
    pool_->waitForDone();
}

void TLibraryForm1::FormCreate() {
    ThumbFrames.clear();
    ThumbPictures.clear();
    ThumbCaptions.clear();
    slotFiles_.clear();
    ChosenIndex = -1;
    FileList.clear();
}

void TLibraryForm1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window appears first; the library is read once it is on screen, so
    // the loading caption and cursor are seen and a modal run can be closed.
    if (!event->spontaneous()) QMetaObject::invokeMethod(this, &TLibraryForm1::FormShow, Qt::QueuedConnection);
}

void TLibraryForm1::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    CancelLoad();  // closed while loading: the next showing loads afresh
}

void TLibraryForm1::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    gridScroll->setGeometry(8, 40, std::max(0, width() - 20), std::max(0, height() - 52));
}

void TLibraryForm1::FormShow() {
    if (!isVisible()) return;
    QStringList categories;
    for (const LibraryEntry& entry : ListLibrary(LibraryFolders, {}, true)) categories << entry.Name;
    categoryCombo->clear();
    categoryCombo->addItem(QString::fromLatin1(kSelectCategory));
    categoryCombo->addItems(categories);
    if (categories.isEmpty()) {
        prompts_.Message(this, QString::fromLatin1(kNoLibraryMessage));
        done(QDialog::Rejected);
        return;
    }
    categoryCombo->setCurrentIndex(1);
    CategoryChange();
}

void TLibraryForm1::MakeSlot() {
    const int k = int(ThumbFrames.size());
    auto* frame = new QFrame(grid_);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setCursor(Qt::PointingHandCursor);
    frame->installEventFilter(this);
    frame->hide();
    auto* picture = new QLabel(frame);
    auto* caption = new QLabel(frame);
    caption->setTextFormat(Qt::PlainText);  // file names are never markup
    for (QLabel* part : {picture, caption}) {
        part->setCursor(Qt::PointingHandCursor);
        part->setProperty(kTagProperty, k);
        part->installEventFilter(this);
    }
    ThumbFrames.push_back(frame);
    ThumbPictures.push_back(picture);
    ThumbCaptions.push_back(caption);
    slotFiles_.emplace_back();
}

int TLibraryForm1::CanvasHeight() const {
    const int64_t h = int64_t(document_.CanvasRect.Bottom) - document_.CanvasRect.Top;
    return int(std::clamp<int64_t>(h, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TLibraryForm1::CategoryChange() {
    CancelLoad();
    category_ = categoryCombo->currentText();
    // The grid stays enabled: it can be scrolled, and a thumbnail already in
    // chosen, while the others load.
    setWindowTitle(QString::fromLatin1(kLoadingCaption));
    setCursor(Qt::BusyCursor);
    gridScroll->verticalScrollBar()->setValue(0);
    gridScroll->horizontalScrollBar()->setValue(0);

    // Every slot is laid out at once, captioned "Loading...", and filled in
    // as its thumbnail arrives.
    FileList.clear();
    std::vector<QString> paths;
    for (const auto& [file, path] : ListLibrary(LibraryFolders, category_, false)) {
        FileList << file;
        if (!GetsThumbnail(file)) continue;  // listed, but no slot
        const size_t k = paths.size();
        if (k == ThumbFrames.size()) MakeSlot();
        slotFiles_[k] = SlotFile{file, path, QSize(), false};
        QLabel* caption = ThumbCaptions[k];
        caption->setText(QString::fromLatin1(kLoadingCaption));
        caption->move(10, 2);
        caption->adjustSize();
        caption->show();
        ThumbPictures[k]->clear();
        ThumbPictures[k]->hide();
        ThumbFrames[k]->setFrameShadow(QFrame::Sunken);
        paths.push_back(path);
    }
    shownSlots_ = int(paths.size());
    for (size_t i = paths.size(); i < ThumbFrames.size(); ++i) {
        ThumbFrames[i]->hide();
        ThumbPictures[i]->hide();
        ThumbCaptions[i]->hide();
    }
    arrived_ = 0;
    LayOutGrid();
    if (paths.empty())
        FinishLoad();
    else
        StartLoad(std::move(paths));
}

void TLibraryForm1::SetThumbnailThreads(int threads) { pool_->setMaxThreadCount(std::max(1, threads)); }

void TLibraryForm1::StartLoad(std::vector<QString> paths) {
    auto job = std::make_shared<LoadJob>();
    job->Paths = std::move(paths);
    job->CanvasHeight = CanvasHeight();
    job->Load = ThumbnailLoader;
    job_ = job;
    const int workers = std::min(int(job->Paths.size()), std::max(1, pool_->maxThreadCount()));
    for (int w = 0; w < workers; ++w)
        pool_->start([this, job] {
            const int count = int(job->Paths.size());
            for (int k; !job->Cancelled && (k = job->Next++) < count;) {
                LoadedThumbnail thumb = job->Load(job->Paths[size_t(k)], job->CanvasHeight);
                bool first = false;
                {
                    QMutexLocker lock(&job->Lock);
                    first = job->Done.empty();
                    job->Done.emplace_back(k, std::move(thumb));
                }
                // The window hears of the first of a batch, and of the last.
                const bool last = ++job->Decoded == count;
                if (first || last)
                    QMetaObject::invokeMethod(
                        this, [this, job, last] { ThumbnailsWaiting(job, last); }, Qt::QueuedConnection);
            }
        });
}

void TLibraryForm1::CancelLoad() {
    if (job_) job_->Cancelled = true;
    job_.reset();
    fillTimer_->stop();
}

void TLibraryForm1::ThumbnailsWaiting(const std::shared_ptr<LoadJob>& job, bool last) {
    if (job != job_) return;  // from an abandoned load
    if (last)
        TakeInThumbnails();
    else if (!fillTimer_->isActive())
        fillTimer_->start();
}

void TLibraryForm1::TakeInThumbnails() {
    if (!job_) return;
    std::vector<std::pair<int, LoadedThumbnail>> done;
    {
        QMutexLocker lock(&job_->Lock);
        done.swap(job_->Done);
    }
    if (done.empty()) return;
    for (auto& [k, thumb] : done) ShowThumbnail(size_t(k), std::move(thumb));
    arrived_ += int(done.size());
    LayOutGrid();
    if (arrived_ == shownSlots_) FinishLoad();
}

void TLibraryForm1::ShowThumbnail(size_t k, LoadedThumbnail&& thumb) {
    SlotFile& slot = slotFiles_[k];
    slot.Own = QSize(thumb.OwnWidth, thumb.OwnHeight);
    slot.Readable = thumb.Ok;
    QLabel* picture = ThumbPictures[k];
    QLabel* caption = ThumbCaptions[k];
    const int top = caption->y() + caption->height() + 5;
    if (thumb.Ok) {
        // QImage crosses threads; the pixmap is made on the window's thread,
        // taking the image's pixels over where their format allows.
        picture->setPixmap(QPixmap::fromImage(std::move(thumb.Pixels)));
        picture->setGeometry(10, top, thumb.Shown.Width, thumb.Shown.Height);
        picture->show();
        caption->setText(ThumbnailCaption(slot.File, thumb.OwnWidth, thumb.OwnHeight, thumb.Shown));
    } else {
        // The slot says so and the grid goes on with the next picture.
        picture->setGeometry(10, top, 0, 0);
        caption->setText(UnreadableCaption(slot.File));
    }
    caption->adjustSize();
}

// Places the slots in use row by row, each as large as what it shows so far.
void TLibraryForm1::LayOutGrid() {
    GridCursor cursor;
    QSize extent(0, 0);
    for (size_t k = 0; k < size_t(shownSlots_); ++k) {
        QLabel* picture = ThumbPictures[k];
        QLabel* caption = ThumbCaptions[k];
        QFrame* frame = ThumbFrames[k];
        const bool pictured = slotFiles_[k].Readable;
        const int top = caption->y() + caption->height() + 5;
        const int frameHeight = pictured ? picture->y() + picture->height() + 5 : top;
        // The frame holds its caption whole even where the picture is narrower.
        const int contentWidth = std::max(pictured ? picture->width() : 0, caption->width());
        frame->setGeometry(cursor.Place(contentWidth, frameHeight, width()));
        frame->show();
        extent = extent.expandedTo(
            QSize(frame->geometry().right() + 1 + kGridMargin, frame->geometry().bottom() + 1 + kGridMargin));
    }
    grid_->resize(extent);
}

void TLibraryForm1::FinishLoad() {
    CancelLoad();
    unsetCursor();
    setWindowTitle(QStringLiteral("Import from directory \"%1\"").arg(category_));
    emit Loaded();
}

bool TLibraryForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        if (auto* frame = qobject_cast<QFrame*>(watched);
            frame &&
            (frame == Panel1 || std::find(ThumbFrames.begin(), ThumbFrames.end(), frame) != ThumbFrames.end())) {
            if (event->type() == QEvent::Enter)
                Panel1MouseEnter(frame);
            else
                Panel1MouseLeave(frame);
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && watched->property(kTagProperty).isValid() && mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint())) {
            AnyLabelClick(watched);
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void TLibraryForm1::Panel1MouseEnter(QFrame* frame) { frame->setFrameShadow(QFrame::Raised); }
void TLibraryForm1::Panel1MouseLeave(QFrame* frame) { frame->setFrameShadow(QFrame::Sunken); }

void TLibraryForm1::AnyLabelClick(QObject* sender) {
    const int k = sender->property(kTagProperty).toInt();
    if (k < 0 || k >= shownSlots_ || !slotFiles_[size_t(k)].Readable) return;
    ChosenIndex = k;
    done(QDialog::Accepted);
}

QString TLibraryForm1::ChosenPath() const {
    if (ChosenIndex < 0 || size_t(ChosenIndex) >= slotFiles_.size()) return {};
    return slotFiles_[size_t(ChosenIndex)].Path;
}

QSize TLibraryForm1::ChosenOwnSize() const {
    if (ChosenIndex < 0 || size_t(ChosenIndex) >= slotFiles_.size()) return {};
    return slotFiles_[size_t(ChosenIndex)].Own;
}

QSize TLibraryForm1::ChosenShownSize() const {
    if (ChosenIndex < 0 || size_t(ChosenIndex) >= ThumbPictures.size()) return {};
    return ThumbPictures[size_t(ChosenIndex)]->size();
}

}  // namespace vesk
