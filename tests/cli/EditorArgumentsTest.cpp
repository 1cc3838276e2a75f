// vesk-editor's command line: --help and --version answer without a display
// and without opening a project of that name; bad usage exits with 2.
#include <gtest/gtest.h>

#include <string>

#include "Version.h"
#include "Vesk.h"

namespace {

using vesk::test::Result;

// Runs vesk-editor with `environment` (env arguments); stdout and stderr both captured.
Result Editor(const std::string& environment, const std::string& args) {
    return vesk::test::Shell("env " + environment + " vesk-editor " + args + " 2>&1");
}

// No display and the X11 platform asked for: a window would fail to start.
const std::string kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb";

TEST(EditorArguments, HelpAndVersionNeedNoDisplay) {
    const Result version = Editor(kNoDisplay, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vesk-editor ") + vesk::kVersion + "\n");

    for (const char* help : {"--help", "-h", "some.vesk --help"}) {
        const Result r = Editor(kNoDisplay, help);
        EXPECT_EQ(r.status, 0) << help;
        EXPECT_NE(r.out.find("Usage: "), std::string::npos) << help;
        EXPECT_NE(r.out.find("--version"), std::string::npos) << help;
        EXPECT_NE(r.out.find("project"), std::string::npos) << help;
    }
}

TEST(EditorArguments, BadUsageExitsWith2) {
    for (const char* args : {"--no-such-option", "one.vesk two.vesk"}) {
        const Result r = Editor("QT_QPA_PLATFORM=offscreen", args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find("vesk-editor: "), std::string::npos) << args << ": " << r.out;
    }
    const Result budget = Editor("QT_QPA_PLATFORM=offscreen VESK_MEMORY_BUDGET_MB=lots", "");
    EXPECT_EQ(budget.status, 2);
    EXPECT_NE(budget.out.find("vesk-editor: VESK_MEMORY_BUDGET_MB must be a whole number of MiB"), std::string::npos)
        << budget.out;
}

}  // namespace
