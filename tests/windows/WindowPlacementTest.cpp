// Where the main window opens: centred the first time and when its saved
// place is off every screen, else where it was left.
#include <QScreen>
#include <QSettings>

#include "MainWindowFixture.h"
#include "editor/WindowPlacement.h"
#include "prompts/Settings.h"

namespace vesk {
namespace {

TEST(WindowPlacement, SavedPlaceOrCentred) {
    const std::vector<WindowRect> screens = {{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};
    struct Case {
        const char* name;
        std::optional<WindowRect> saved;
        WindowRect expected;
    } cases[] = {
        {"none: centred", std::nullopt, {460, 290, 1000, 500}},
        {"on the primary screen", WindowRect{100, 50, 800, 600}, {100, 50, 800, 600}},
        {"on the second screen", WindowRect{2000, 300, 800, 600}, {2000, 300, 800, 600}},
        {"48 x 48 on a screen", WindowRect{1872, -552, 800, 600}, {1872, -552, 800, 600}},
        {"a sliver on a screen", WindowRect{1880, -560, 800, 600}, {560, 240, 800, 600}},
        {"off every screen", WindowRect{5000, 5000, 800, 600}, {560, 240, 800, 600}},
        {"where the second screen was", WindowRect{1920, 0, 800, 100}, {560, 490, 800, 100}},
        {"no size", WindowRect{100, 50, 0, 600}, {460, 290, 1000, 500}},
        {"larger than the screen", WindowRect{-3000, 0, 2500, 1500}, {0, 0, 2500, 1500}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceWindow(c.saved, 1000, 500, screens), c.expected) << c.name;
    EXPECT_EQ(PlaceWindow(std::nullopt, 1000, 500, {}), (WindowRect{0, 0, 1000, 500}));
    // A small window counts as on the screen when all of it is.
    EXPECT_EQ(PlaceWindow(WindowRect{1900, 10, 20, 20}, 1000, 500, screens), (WindowRect{1900, 10, 20, 20}));
}

TEST_F(MainWindowTest, OpensCentredThenWhereItWasLeft) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The client area is placed; wider than the screen, the platform keeps
    // the frame (a margin of a few pixels) on the screen.
    const QRect first = window->geometry();
    EXPECT_NEAR(first.x(), screen.x() + std::max(0, (screen.width() - first.width()) / 2), 2);
    EXPECT_EQ(first.y(), screen.y() + std::max(0, (screen.height() - first.height()) / 2));
    EXPECT_GT(first.y(), screen.y() + 10);  // centred, not at the top-left corner

    const QRect moved(30, 40, 700, 420);
    window->setGeometry(moved);
    QApplication::processEvents();
    window->close();
    Open();
    EXPECT_EQ(window->geometry(), moved);

    // A place no screen shows any more: centred, at the size it was left.
    window->close();
    QSettings(kSettingsName, kSettingsName).setValue("MainWindow/Geometry", QRect(9000, 9000, 700, 420));
    Open();
    EXPECT_EQ(window->geometry(),
              QRect(screen.x() + (screen.width() - 700) / 2, screen.y() + (screen.height() - 420) / 2, 700, 420));
}

}  // namespace
}  // namespace vesk
