#include "io/LibraryUnit1.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "document/Document.h"
#include "prompts/Prompts.h"
#include "io/LibraryFolder.h"
#include "io/LibraryThumbnail.h"

namespace vesk {
namespace {

constexpr int kClientWidth = 732;
constexpr int kClientHeight = 412;
constexpr const char* kTagProperty = "Tag";

// Space kept right of and below the last thumbnail inside the scroll box.
constexpr int kGridMargin = 10;

}  // namespace

TLibraryForm1::TLibraryForm1(QWidget* owner, Prompts& prompts, const Document& document)
    : QDialog(owner), prompts_(prompts), document_(document) {
    setObjectName(QStringLiteral("LibraryForm1"));
    setWindowTitle(QString::fromLatin1(kLibraryCaption));
    resize(kClientWidth, kClientHeight);

    CategoryLabel = new QLabel(QStringLiteral("Category"), this);
    CategoryLabel->move(24, 12);
    CategoryLabel->adjustSize();
    CategoryLabel->setCursor(Qt::PointingHandCursor);

    CB1 = new QComboBox(this);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setEditable(false);
    CB1->setGeometry(96, 10, 156, 23);
    CB1->addItem(QString::fromLatin1(kSelectCategory));
    connect(CB1, &QComboBox::activated, this, &TLibraryForm1::CB1Change);

    SB = new QScrollArea(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setGeometry(8, 40, 712, 360);
    SB->setWidgetResizable(false);
    grid_ = new QWidget;
    grid_->resize(0, 0);
    SB->setWidget(grid_);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->installEventFilter(this);
    Panel1->hide();

    FormCreate();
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

void TLibraryForm1::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    SB->setGeometry(8, 40, std::max(0, width() - 20), std::max(0, height() - 52));
}

void TLibraryForm1::FormShow() {
    if (!isVisible()) return;
    QStringList categories;
    for (const LibraryEntry& entry : ListLibrary(LibraryFolders, {}, true)) categories << entry.Name;
    CB1->clear();
    CB1->addItem(QString::fromLatin1(kSelectCategory));
    CB1->addItems(categories);
    if (categories.isEmpty()) {
        prompts_.Message(this, QString::fromLatin1(kNoLibraryMessage));
        done(QDialog::Rejected);
        return;
    }
    CB1->setCurrentIndex(1);
    CB1Change();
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

void TLibraryForm1::CB1Change() {
    const unsigned run = ++loadRun_;
    const QString category = CB1->currentText();
    setWindowTitle(QString::fromLatin1(kLoadingCaption));
    setCursor(Qt::WaitCursor);
    SB->setEnabled(false);
    QApplication::processEvents();
    if (run != loadRun_) return;  // another category was chosen meanwhile
    SB->verticalScrollBar()->setValue(0);
    SB->horizontalScrollBar()->setValue(0);

    FileList.clear();
    const std::vector<LibraryEntry> files = ListLibrary(LibraryFolders, category, false);
    for (const LibraryEntry& entry : files) FileList << entry.Name;
    const int canvasHeight = CanvasHeight();
    for (QFrame* frame : ThumbFrames) frame->hide();

    GridCursor cursor;
    QSize extent(0, 0);
    int k = 0;
    for (const auto& [file, path] : files) {
        if (!isVisible()) break;  // closed while loading
        if (k == int(ThumbFrames.size())) MakeSlot();
        QFrame* frame = ThumbFrames[size_t(k)];
        QLabel* picture = ThumbPictures[size_t(k)];
        QLabel* caption = ThumbCaptions[size_t(k)];
        caption->setText(QString::fromLatin1(kLoadingCaption));
        caption->move(10, 2);
        caption->adjustSize();
        caption->show();
        if (!GetsThumbnail(file)) continue;  // listed, but no thumbnail; the slot waits for the next one

        const int top = caption->y() + caption->height() + 5;
        const LoadedThumbnail thumb = LoadThumbnail(path, canvasHeight);
        slotFiles_[size_t(k)] = SlotFile{file, path, QSize(thumb.OwnWidth, thumb.OwnHeight), thumb.Ok};
        int frameHeight = 0;
        if (thumb.Ok) {
            picture->setPixmap(thumb.Pixels);
            picture->setGeometry(10, top, thumb.Shown.Width, thumb.Shown.Height);
            picture->show();
            caption->setText(ThumbnailCaption(file, thumb.OwnWidth, thumb.OwnHeight, thumb.Shown));
            frameHeight = top + thumb.Shown.Height + 5;
        } else {
            // The slot says so and the grid goes on with the next picture.
            picture->clear();
            picture->setGeometry(10, top, 0, 0);
            picture->hide();
            caption->setText(UnreadableCaption(file));
            frameHeight = top;
        }
        caption->adjustSize();
        // The frame holds its caption whole even where the picture is narrower.
        const int contentWidth = std::max(thumb.Ok ? picture->width() : 0, caption->width());
        frame->setGeometry(cursor.Place(contentWidth, frameHeight, width()));
        frame->setFrameShadow(QFrame::Sunken);
        frame->show();
        extent = extent.expandedTo(QSize(frame->geometry().right() + 1 + kGridMargin,
                                         frame->geometry().bottom() + 1 + kGridMargin));
        grid_->resize(extent);
        ++k;
        QApplication::processEvents();
        if (run != loadRun_) return;
    }
    for (size_t i = size_t(k); i < ThumbFrames.size(); ++i) {
        ThumbFrames[i]->hide();
        ThumbPictures[i]->hide();
        ThumbCaptions[i]->hide();
    }
    shownSlots_ = k;
    grid_->resize(extent);

    unsetCursor();
    SB->setEnabled(true);
    setWindowTitle(QStringLiteral("Import from directory \"%1\"").arg(category));
    QApplication::processEvents();
}

bool TLibraryForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        if (auto* frame = qobject_cast<QFrame*>(watched);
            frame && (frame == Panel1 || std::find(ThumbFrames.begin(), ThumbFrames.end(), frame) != ThumbFrames.end())) {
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
    default:
        break;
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
