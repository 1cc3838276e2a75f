/*
 * A fixture that builds the real main window for each test, wired to scripted prompts that record
 * every question and hand back queued answers, file names and dialog results. Tests change the
 * document directly through `Run` or `RunCommand` and drive the window through named actions.
 * `Open` replaces the window, so reopening a project drops the old one. `TearDown` marks the
 * document saved before closing, so a test's unsaved edits never reach the exit question.
 */
#pragma once
// The real main window on the offscreen platform, with scripted answers to
// every question it asks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "document/Commands.h"
#include "editor/MainUnit.h"
#include "prompts/Prompts.h"

namespace vesk {

struct MainWindowTest : ::testing::Test {
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> window;

    void SetUp() override { Open(); }
    void TearDown() override {
        if (window) {
            window->Doc.MarkSaved();  // never ask on the way out
            window->close();
        }
    }

    void Open(const QString& projectArgument = {}) {
        // The window is made with a path inside the temporary directory and with the optional
        // project argument, and shown before `processEvents` so that it handles its pending events
        // before the test goes on.
        window = std::make_unique<TMainForm>(prompts, dir.filePath("bin/vesk-editor"), projectArgument);
        window->show();
        QApplication::processEvents();
    }
    Document& Doc() { return window->Doc; }
    void Trigger(const char* action) { window->Action(action)->trigger(); }
    bool Enabled(const char* action) { return window->Action(action)->isEnabled(); }
    void Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) RunCommand(Doc(), line);
    }
    // Writes a solid red RGBA picture of w x h into the temporary directory and returns its full
    // path, for tests that drop or load files.
    QString MakePng(const QString& name, int w = 40, int h = 30) {
        QImage image(w, h, QImage::Format_RGBA8888);
        image.fill(Qt::red);
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }
};

}  // namespace vesk
