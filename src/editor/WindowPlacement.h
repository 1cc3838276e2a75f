#pragma once
// Where the main window opens: where the user left it (size and position
// remembered across runs), unless that place is off every screen; then, and
// the first time, centred on the primary screen. Centring is done by the
// editor itself, so the window is centred also where no window manager
// places it. The tool windows open wholly on one screen, frame included.
#include <optional>
#include <vector>

class QPoint;
class QWidget;

namespace vesk {

struct WindowRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const WindowRect&) const = default;
};

// How much of a window must lie on one screen for its saved place to count.
inline constexpr int kMinVisibleSide = 48;

// The window's rectangle. `saved` is the remembered one (if any), `width` x
// `height` the size it opens with otherwise; `screens` are the screens'
// available areas, the primary one first. A saved rectangle of no size
// counts as none. The saved place is kept when at least kMinVisibleSide x
// kMinVisibleSide of it (the whole of a smaller window) lies on one screen;
// otherwise the window keeps its size and is centred on the primary screen,
// never above or left of it.
WindowRect PlaceWindow(const std::optional<WindowRect>& saved, int width, int height,
                       const std::vector<WindowRect>& screens);

// `frame` (a window with its frame) moved as little as it takes to lie
// wholly on one screen: the one of `screens` that shows the most of it, the
// first when none shows any of it. A frame wider or taller than that screen
// starts at its left or top edge.
WindowRect OnOneScreen(const WindowRect& frame, const std::vector<WindowRect>& screens);

// Puts the frame of top-level `window` at `frameTopLeft`, moved onto one
// screen as OnOneScreen does (`reference`'s screen first when none shows it).
// A window the window system has not framed yet is taken to have the frame
// of `reference`.
void PlaceOnScreen(QWidget& window, const QPoint& frameTopLeft, const QWidget& reference);

// Places `window` (not yet shown; its size is the one it opens with) from
// the settings and the screens, maximised when it was left so.
void RestoreWindowPlace(QWidget& window);
// Remembers the window's size and position (its normal geometry when maximised).
void RememberWindowPlace(const QWidget& window);

}  // namespace vesk
