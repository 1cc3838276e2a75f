/*
 * Decides where the main window opens and where tool windows go, working on plain WindowRect
 * values taken from the screens' available areas. RestoreWindowPlace reads the saved rectangle and
 * maximised flag from the settings, lists the screens with the primary one first, and lets
 * PlaceWindow keep the saved place or centre the window. RememberWindowPlace writes the same two
 * keys back. PlaceOnScreen adds the window-system frame to the client size, lets OnOneScreen move
 * that frame onto one screen, then sets the client geometry inside it.
 */
#include "editor/WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "prompts/Settings.h"

namespace vesk {

namespace {

// The part of `a` that lies on `b`: width and height, 0 when they miss.
int Overlap(int aStart, int aSize, int bStart, int bSize) {
    const long long start = std::max<long long>(aStart, bStart);
    // Sums are taken in long long so that a start near INT_MAX plus a size cannot overflow.
    // Example: Overlap(0, 100, 50, 100) gives start 50, end 100, result 50; disjoint spans give
    // end < start, hence 0.
    const long long end = std::min<long long>(0LL + aStart + aSize, 0LL + bStart + bSize);
    return int(std::max(0LL, end - start));
}

bool ShowsOn(const WindowRect& window, const WindowRect& screen) {
    // A window narrower or shorter than kMinVisibleSide must lie wholly on the screen along that
    // side: a 30-wide window needs all 30 columns shown.
    return Overlap(window.Left, window.Width, screen.Left, screen.Width) >= std::min(kMinVisibleSide, window.Width) &&
           Overlap(window.Top, window.Height, screen.Top, screen.Height) >= std::min(kMinVisibleSide, window.Height);
}

// Where a window may lie: each screen's available area, `first`'s first.
std::vector<WindowRect> ScreenAreas(const QScreen* first) {
    std::vector<WindowRect> screens;
    const auto add = [&screens](const QScreen* screen) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    };
    // A null `first` adds nothing here; the screens then come in the application's own order.
    if (first) add(first);
    // The screen passed as `first` is skipped here, so it appears once.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != first) add(screen);
    return screens;
}

// The window's frame as the window system reports it, else `reference`'s.
QMargins FrameMargins(const QWidget& window, const QWidget& reference) {
    // An unframed window reports null margins and falls through to `reference`; if neither is
    // framed, the margins are zero.
    for (const QWidget* w : {&window, &reference})
        if (const QWindow* handle = w->windowHandle(); handle && !handle->frameMargins().isNull())
            return handle->frameMargins();
    return {};
}

constexpr const char* kGeometryKey = "MainWindow/Geometry";
constexpr const char* kMaximizedKey = "MainWindow/Maximized";

}  // namespace

WindowRect PlaceWindow(const std::optional<WindowRect>& saved, int width, int height,
                       const std::vector<WindowRect>& screens) {
    // A saved rectangle of zero or negative size counts as none.
    const bool useSaved = saved && saved->Width > 0 && saved->Height > 0;
    if (useSaved &&
        std::any_of(screens.begin(), screens.end(), [&](const WindowRect& s) { return ShowsOn(*saved, s); }))
        return *saved;
    // A saved place that shows on no screen still gives its size.
    if (useSaved) {
        width = saved->Width;
        height = saved->Height;
    }
    // With no screens, the window is put at the origin.
    if (screens.empty()) return {0, 0, width, height};
    const WindowRect& screen = screens.front();
    // Example: screen (0, 0, 1920, 1040) and an 800 x 600 window give left 560, top 220; a window
    // larger than the screen gets a negative offset clamped to 0, so it starts at the screen's
    // top-left.
    return {screen.Left + std::max(0, (screen.Width - width) / 2),
            screen.Top + std::max(0, (screen.Height - height) / 2), width, height};
}

WindowRect OnOneScreen(const WindowRect& frame, const std::vector<WindowRect>& screens) {
    if (screens.empty()) return frame;
    const auto shown = [&frame](const WindowRect& s) {
        // The shown area is a product of two overlaps, taken in long long so it cannot overflow
        // int.
        return 1LL * Overlap(frame.Left, frame.Width, s.Left, s.Width) *
               Overlap(frame.Top, frame.Height, s.Top, s.Height);
    };
    const WindowRect* screen = &screens.front();
    // Strict > keeps the earlier screen on ties, so the first screen wins when none shows any of
    // the frame.
    for (const WindowRect& s : screens)
        if (shown(s) > shown(*screen)) screen = &s;
    // Into the screen from its far edges first, so that a frame larger than
    // the screen ends up at its near edges.
    const auto fit = [](long long start, int size, int screenStart, int screenSize) {
        // Example: screen 0 wide 1920, frame at 1800 wide 400 gives min(1800, 1520) = 1520. A
        // frame 2000 wide gives -80, which the next line raises to 0.
        start = std::min(start, 0LL + screenStart + screenSize - size);
        return int(std::max(start, 0LL + screenStart));
    };
    return {fit(frame.Left, frame.Width, screen->Left, screen->Width),
            fit(frame.Top, frame.Height, screen->Top, screen->Height), frame.Width, frame.Height};
}

void PlaceOnScreen(QWidget& window, const QPoint& frameTopLeft, const QWidget& reference) {
    const QMargins m = FrameMargins(window, reference);
    const WindowRect frame{frameTopLeft.x(), frameTopLeft.y(), window.width() + m.left() + m.right(),
                           window.height() + m.top() + m.bottom()};
    const WindowRect placed = OnOneScreen(frame, ScreenAreas(reference.screen()));
    // Placed by its client area: Qt takes a move of a window that is made but
    // not yet framed as one of its client area.
    window.setGeometry(placed.Left + m.left(), placed.Top + m.top(), window.width(), window.height());
}

void RestoreWindowPlace(QWidget& window) {
    const std::vector<WindowRect> screens = ScreenAreas(QGuiApplication::primaryScreen());

    // Both the organisation and the application name are kSettingsName, matching
    // RememberWindowPlace.
    const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
    std::optional<WindowRect> saved;
    // A missing key converts to a null QRect, which is invalid, so `saved` stays empty.
    if (const QRect r = settings.value(kGeometryKey).toRect(); r.isValid())
        saved = {r.x(), r.y(), r.width(), r.height()};
    const WindowRect place = PlaceWindow(saved, window.width(), window.height(), screens);
    window.setGeometry(place.Left, place.Top, place.Width, place.Height);
    // The geometry is set first and maximising is applied on top of it.
    if (settings.value(kMaximizedKey).toBool()) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void RememberWindowPlace(const QWidget& window) {
    QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
    const bool maximized = window.isMaximized();
    // While maximised, the normal geometry is stored, so a restore without maximising gets the
    // unmaximised size.
    settings.setValue(kGeometryKey, maximized ? window.normalGeometry() : window.geometry());
    settings.setValue(kMaximizedKey, maximized);
}

}  // namespace vesk
