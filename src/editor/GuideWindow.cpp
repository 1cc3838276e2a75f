/*
 * Shows the Markdown user guide in a QTextBrowser and routes its links. Load reads at most one
 * byte more than kMaxGuideBytes, so an oversized file is detected without reading all of it. Only
 * a successful load sets the folder, which serves both as the browser's search path for images and
 * as the base FollowLink resolves relative links against.
 */
#include "editor/GuideWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "prompts/Prompts.h"

namespace vesk {

GuideWindow::GuideWindow(QWidget* owner, Prompts& prompts) : QWidget(owner, Qt::Window), prompts_(prompts) {
    setObjectName("GuideWindow");
    setWindowTitle(QStringLiteral("Vesk Editor User Guide"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("GuideText");
    // Links leave through the desktop; a link within the guide scrolls to its anchor.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &GuideWindow::FollowLink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(760, 600);
}

bool GuideWindow::Load(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // The extra byte is what shows a file is over the limit: exactly kMaxGuideBytes bytes still
    // loads.
    const QByteArray text = file.read(kMaxGuideBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    if (text.size() > kMaxGuideBytes) {
        error = QStringLiteral("the file is larger than %1 MiB").arg(kMaxGuideBytes >> 20);
        return false;
    }
    folder_ = QFileInfo(path).absolutePath();
    browser_->setSearchPaths({folder_});
    browser_->setMarkdown(QString::fromUtf8(text));
    return true;
}

void GuideWindow::FollowLink(const QUrl& link) {
    // A link such as "#install" has no path, so it stays inside the guide.
    if (link.isRelative() && link.path().isEmpty()) {
        browser_->scrollToAnchor(link.fragment());
        return;
    }
    // The trailing slash makes links resolve inside the guide's folder: with folder /a/b,
    // "img/x.png" becomes /a/b/img/x.png, not /a/img/x.png.
    const QUrl target = QUrl::fromLocalFile(folder_ + QLatin1Char('/')).resolved(link);
    // A local target is passed on as a file path, and any other target as its full URL.
    prompts_.OpenExternally(target.isLocalFile() ? target.toLocalFile() : target.toString());
}

}  // namespace vesk
