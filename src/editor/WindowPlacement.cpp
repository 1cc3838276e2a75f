#include "editor/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

#include "prompts/Settings.h"

namespace vesk {

namespace {

// The part of `a` that lies on `b`: width and height, 0 when they miss.
int Overlap(int aStart, int aSize, int bStart, int bSize) {
    const long long start = std::max<long long>(aStart, bStart);
    const long long end = std::min<long long>(0LL + aStart + aSize, 0LL + bStart + bSize);
    return int(std::max(0LL, end - start));
}

bool ShowsOn(const WindowRect& window, const WindowRect& screen) {
    return Overlap(window.Left, window.Width, screen.Left, screen.Width) >= std::min(kMinVisibleSide, window.Width) &&
           Overlap(window.Top, window.Height, screen.Top, screen.Height) >= std::min(kMinVisibleSide, window.Height);
}

constexpr const char* kGeometryKey = "MainWindow/Geometry";
constexpr const char* kMaximizedKey = "MainWindow/Maximized";

}  // namespace

WindowRect PlaceWindow(const std::optional<WindowRect>& saved, int width, int height,
                       const std::vector<WindowRect>& screens) {
    const bool useSaved = saved && saved->Width > 0 && saved->Height > 0;
    if (useSaved &&
        std::any_of(screens.begin(), screens.end(), [&](const WindowRect& s) { return ShowsOn(*saved, s); }))
        return *saved;
    if (useSaved) {
        width = saved->Width;
        height = saved->Height;
    }
    if (screens.empty()) return {0, 0, width, height};
    const WindowRect& screen = screens.front();
    return {screen.Left + std::max(0, (screen.Width - width) / 2),
            screen.Top + std::max(0, (screen.Height - height) / 2), width, height};
}

void RestoreWindowPlace(QWidget& window) {
    std::vector<WindowRect> screens;
    const auto add = [&screens](const QScreen* screen) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    };
    if (const QScreen* primary = QGuiApplication::primaryScreen()) add(primary);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) add(screen);

    const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
    std::optional<WindowRect> saved;
    if (const QRect r = settings.value(kGeometryKey).toRect(); r.isValid())
        saved = {r.x(), r.y(), r.width(), r.height()};
    const WindowRect place = PlaceWindow(saved, window.width(), window.height(), screens);
    window.setGeometry(place.Left, place.Top, place.Width, place.Height);
    if (settings.value(kMaximizedKey).toBool()) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void RememberWindowPlace(const QWidget& window) {
    QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
    const bool maximized = window.isMaximized();
    settings.setValue(kGeometryKey, maximized ? window.normalGeometry() : window.geometry());
    settings.setValue(kMaximizedKey, maximized);
}

}  // namespace vesk
