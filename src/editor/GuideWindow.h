#pragma once
// The user guide inside the editor, for a desktop that cannot open it: its
// Markdown drawn by Qt in a window of its own beside the main window.
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace vesk {

class Prompts;

// The longest guide read: a larger file is refused, not drawn.
inline constexpr qint64 kMaxGuideBytes = 8 << 20;

class GuideWindow : public QWidget {
    Q_OBJECT
public:
    GuideWindow(QWidget* owner, Prompts& prompts);

    QTextBrowser* Browser() const { return browser_; }
    // Reads the guide at `path` into the window; false (the window unchanged)
    // when it cannot be read, with the reason in `error`.
    bool Load(const QString& path, QString& error);

private:
    void FollowLink(const QUrl& link);

    Prompts& prompts_;
    QTextBrowser* browser_ = nullptr;
    QString folder_;  // where the guide's relative links point
};

}  // namespace vesk
