// Where the main window opens: centred the first time and when its saved
// place is off every screen, else where it was left. Where the tool windows
// open: wholly on one screen.
#include <QScreen>
#include <QSettings>

#include "MainWindowFixture.h"
#include "editor/CanvasSurface.h"
#include "editor/WindowPlacement.h"
#include "prompts/Settings.h"
#include "toolboxes/LayersUnit.h"
#include "toolboxes/PrototypeTBUnit.h"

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

TEST(WindowPlacement, ToolWindowsLieWhollyOnOneScreen) {
    // A screen above a wider one whose top-left corner is not the origin.
    const std::vector<WindowRect> screens = {{0, 0, 1280, 800}, {-200, 800, 1920, 1080}};
    struct Case {
        const char* name;
        WindowRect frame, expected;
    } cases[] = {
        {"inside", {100, 100, 300, 400}, {100, 100, 300, 400}},
        {"touching every edge", {0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {"below the bottom edge", {900, 600, 300, 400}, {900, 400, 300, 400}},
        {"above the top edge", {1000, -30, 280, 460}, {1000, 0, 280, 460}},
        {"past the right edge", {1200, 50, 200, 100}, {1080, 50, 200, 100}},
        {"left of the left edge", {-50, 50, 200, 100}, {0, 50, 200, 100}},
        {"past a corner", {1250, -20, 100, 100}, {1180, 0, 100, 100}},
        {"mostly on the second screen", {1000, 700, 300, 400}, {1000, 800, 300, 400}},
        {"mostly on the first screen", {1000, 600, 300, 300}, {980, 500, 300, 300}},
        {"on the second screen's own corner", {-250, 1850, 100, 100}, {-200, 1780, 100, 100}},
        {"off every screen", {5000, 5000, 100, 100}, {1180, 700, 100, 100}},
        {"larger than the screen", {-40, -40, 1400, 900}, {0, 0, 1400, 900}},
        {"far off, its right past the int range", {2147483000, -2147483000, 2000, 100}, {0, 0, 2000, 100}},
    };
    for (const Case& c : cases) EXPECT_EQ(OnOneScreen(c.frame, screens), c.expected) << c.name;
    EXPECT_EQ(OnOneScreen({5, 6, 7, 8}, {}), (WindowRect{5, 6, 7, 8}));
}

TEST_F(MainWindowTest, ToolboxesOpenWhollyOnTheScreen) {
    const QRect screen = window->screen()->availableGeometry();
    // The main window low on the screen: the toolboxes' places below it
    // reach past the bottom edge.
    window->move(screen.x() + 20, screen.bottom() - 200);
    QApplication::processEvents();
    ASSERT_GT(window->Surface()->mapToGlobal(QPoint(0, Doc().CanvasRect.Bottom)).y() + 5 +
                  window->PropertiesToolbox()->height(),
              screen.bottom());
    Run({"create 4 10 10 60 60 0 255 0 0"});
    QRect shown;
    prompts.DialogHandler = [&shown](QDialog& d) {
        d.show();
        QApplication::processEvents();
        shown = d.frameGeometry();
        d.hide();
        return int(QDialog::Rejected);
    };
    for (bool nearSelection : {false, true}) {
        window->ShowPropertiesToolbox(nearSelection, -1);
        EXPECT_TRUE(screen.contains(shown)) << nearSelection << ": " << shown.x() << ", " << shown.y() << " "
                                            << shown.width() << " x " << shown.height();
        EXPECT_GT(shown.height(), window->PropertiesToolbox()->height()) << "with its frame";
    }

    window->findChild<QAction*>("LayersItem")->trigger();
    QApplication::processEvents();
    const QRect layers = window->LayersForm()->frameGeometry();
    EXPECT_TRUE(screen.contains(layers)) << layers.x() << ", " << layers.y();
    EXPECT_EQ(layers.right(), screen.right());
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
