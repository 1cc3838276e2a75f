// The main window as a user drives it: start-up state, menus, confirmations,
// the close query, dropped files, arranging, zoom and scroll bars.
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSpinBox>

#include "MainWindowFixture.h"
#include "document/Project.h"
#include "editor/AboutFormUnit.h"
#include "editor/AlignUnit.h"
#include "editor/CanvasSurface.h"
#include "editor/DocumentUnit.h"

namespace vesk {
namespace {

// The canvas rectangle spans 750 x 175 pixels. Every action that needs a saved project, a
// selection or history starts disabled.
TEST_F(MainWindowTest, StartsEmptyWithTheCanvasCentred) {
    EXPECT_EQ(window->windowTitle(), "Vesk Editor");
    EXPECT_EQ(Doc().CanvasRect, (TRect{33, 139, 783, 314}));
    for (const char* name : {"ActionSaveProject", "ActionSaveAs", "ActionExport", "ActionDelete", "ActionDuplicate",
                             "ActionUndo", "ActionRedo", "ActionBringToFront", "ActionBringCloser", "ActionSendFar",
                             "ActionSendToBack", "ActionFromSample"})
        EXPECT_FALSE(Enabled(name)) << name;
    // Status panels 1 and 2 count the undo and redo steps, so both read zero in a fresh document.
    EXPECT_EQ(window->PanelText(1), "Undo 0");
    EXPECT_EQ(window->PanelText(2), "Redo 0");
    EXPECT_TRUE(window->AboutForm()->isVisible());  // the splash
}

TEST_F(MainWindowTest, MenusHoldTheActionsInOrder) {
    QStringList titles;
    for (QAction* a : window->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "Edit", "Import", "Zoom", "Tools", "Help"}));
    QStringList file;
    // Separators are written as "-", so the list checks their positions as well as the item texts.
    for (QAction* a : window->Menu("&File")->actions()) file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"New Project", "From Sample", "Revert", "Existing Project", "-", "Save Project",
                                 "Save as...", "Export File", "-", "E&xit"}));
    EXPECT_EQ(window->Action("ActionBringCloser")->shortcut(), QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(window->Action("ActionRedo")->shortcut(), QKeySequence("Ctrl+R"));
    // The tip is compared character for character with the text the window sets.
    EXPECT_EQ(window->Action("ActionExport")->statusTip(), "Export file to jpeg/pn");
}

TEST_F(MainWindowTest, ShortcutsWorkWithoutAMenuItem) {
    Run({"text a", "text b"});
    prompts.Answers = {Answer::Yes};
    // The Delete key reaches the action with no menu item. After two texts, element 1 is selected,
    // and the queued Yes confirms its deletion.
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_TRUE(Doc().Elements[1].Deleted);
    EXPECT_EQ(prompts.Asked.last(), "Delete confirmation");
}

TEST_F(MainWindowTest, NewProjectOffersToSaveUnsavedWorkThenAsksToRemoveAll) {
    const QString exit = "On exit confirmation", remove = "New project confirmation";
    // Answers are used in order: the first answers the save question. Cancel stops everything. No
    // moves on to the removal question. Yes opens the save dialog, and an empty `saveAs` means
    // that dialog was cancelled, so the removal is never asked.
    const struct {
        const char* name;
        std::deque<Answer> answers;
        std::optional<QString> saveAs;
        QStringList asked;
        bool emptied;
    } cases[] = {
        {"save question cancelled", {Answer::Cancel}, std::nullopt, {exit}, false},
        {"not saved, removal cancelled", {Answer::No, Answer::Cancel}, std::nullopt, {exit, remove}, false},
        {"save dialog cancelled", {Answer::Yes}, std::nullopt, {exit}, false},
        {"not saved, removed", {Answer::No, Answer::Yes}, std::nullopt, {exit, remove}, true},
        {"saved, then removed", {Answer::Yes, Answer::Yes}, dir.filePath("kept.vesk"), {exit, remove}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements pile up across the cases that keep their work: 1, 2, 3, then 4 removed, and the
        // last case saves a single element before removing it.
        Run({"text a"});
        const int count = Doc().ElementCount;
        prompts.Answers = c.answers;
        prompts.Files = {c.saveAs};
        prompts.Asked.clear();
        Trigger("ActionNewProject");
        EXPECT_EQ(prompts.Asked, c.asked);
        // Each queued answer must be used, so no case asks fewer questions than it scripted.
        EXPECT_TRUE(prompts.Answers.empty());
        EXPECT_EQ(Doc().ElementCount, c.emptied ? 0 : count);
        // The document stays changed only when it was neither emptied nor saved.
        EXPECT_EQ(Doc().Changed(), !c.emptied && !c.saveAs);
    }
    // After the save, the new project drops the file name, so the caption goes back to the plain
    // title.
    EXPECT_EQ(window->windowTitle(), "Vesk Editor");
    // The work was saved before it was removed.
    window->close();
    Open(dir.filePath("kept.vesk"));
    // The saved file holds only the single text of the last case, added after the previous case
    // had emptied the document.
    EXPECT_EQ(Doc().ElementCount, 1);

    // Nothing unsaved: only the removal is asked.
    prompts.Asked.clear();
    prompts.Answers = {Answer::Yes};
    Trigger("ActionNewProject");
    // A project just opened counts as unchanged, so New Project skips the save question.
    EXPECT_EQ(prompts.Asked, QStringList{remove});
    EXPECT_EQ(Doc().ElementCount, 0);
    EXPECT_FALSE(Doc().Changed());
}

TEST_F(MainWindowTest, ConfirmationsAskInTheirOwnWords) {
    Run({"text a"});
    Doc().MarkSaved();
    // There are three cancels, one for each question: the removal, the delete of element 0, and
    // the exit question asked by `close`.
    prompts.Answers = {Answer::Cancel, Answer::Cancel, Answer::Cancel};
    Trigger("ActionNewProject");
    Run({"select 0"});
    Trigger("ActionDelete");
    // The exit question is cancelled, so `close` reports that the window stayed open.
    EXPECT_FALSE(window->close());
    using C = ScriptedPrompts::Confirmation;
    const C expected[] = {
        {"New project confirmation", "Are you sure you want to remove all elements?", Buttons::YesCancel},
        {"Delete confirmation", "Are you sure delete this element?", Buttons::YesCancel},
        {"On exit confirmation", "Some of changed were not saved. Do you wanna save document?", Buttons::YesNoCancel},
    };
    ASSERT_EQ(prompts.Confirmations.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(prompts.Confirmations[k].Caption, expected[k].Caption);
        EXPECT_EQ(prompts.Confirmations[k].Text, expected[k].Text);
        // Buttons are checked as well as words: the exit question alone offers No.
        EXPECT_EQ(prompts.Confirmations[k].Set, expected[k].Set) << k;
    }
    EXPECT_EQ(Doc().ElementCount, 1);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, CloseQuery) {
    // With nothing changed, the close query passes without asking anything.
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_TRUE(prompts.Asked.isEmpty());
    Run({"text a"});
    const struct {
        Answer answer;
        std::optional<QString> saveAs;
        bool closes;
    } cases[] = {
        {Answer::Cancel, std::nullopt, false},
        {Answer::No, std::nullopt, true},
        {Answer::Yes, std::nullopt, false},                    // the save dialog was cancelled: nothing may be lost
        {Answer::Yes, dir.filePath("missing/x.vesk"), false},  // the save failed
    };
    for (const auto& c : cases) {
        prompts.Answers = {c.answer};
        prompts.Files = {c.saveAs};
        prompts.Asked.clear();
        EXPECT_EQ(window->FormCloseQuery(), c.closes);
        EXPECT_EQ(prompts.Asked.first(), "On exit confirmation");
    }
    prompts.Answers = {Answer::Yes};
    prompts.Files = {dir.filePath("saved")};
    EXPECT_TRUE(window->FormCloseQuery());
    // The name is given without an extension and the file is written with ".vesk", and the caption
    // then shows the bare name.
    EXPECT_TRUE(QFile::exists(dir.filePath("saved.vesk")));
    EXPECT_EQ(window->windowTitle(), "Project \"saved\"");
}

TEST_F(MainWindowTest, EditsWithoutAHistoryLineStillAskOnClose) {
    Run({"text a", "text b"});
    Doc().MarkSaved();
    Doc().MultiSelection = {0, 1};
    // The handler gets the dialog that would be shown. It picks the second horizontal choice, and
    // its return value is taken as the dialog's result.
    prompts.DialogHandler = [](QDialog& d) {
        static_cast<TAlignForm&>(d).horizontalCombo->setCurrentIndex(1);
        return int(QDialog::Accepted);
    };
    Trigger("ActionAlign");
    // Aligning marks the document changed, so the close query still asks.
    EXPECT_TRUE(Doc().Changed());
    prompts.Answers = {Answer::Cancel};
    EXPECT_FALSE(window->FormCloseQuery());
}

TEST_F(MainWindowTest, OpeningAnotherProjectOffersToSaveFirst) {
    Run({"text a"});
    prompts.Answers = {Answer::Cancel};
    prompts.Files = {dir.filePath("other.vesk")};
    // Cancelling the save question stops the open before the file dialog takes its queued name.
    Trigger("ActionExisting");
    EXPECT_EQ(Doc().ElementCount, 1);
    EXPECT_EQ(prompts.Files.size(), 1u);  // the file dialog never opened
}

TEST_F(MainWindowTest, ExistingProjectAndRevert) {
    Run({"text a", "move 100 50"});
    prompts.Files = {dir.filePath("p")};
    Trigger("ActionSaveProject");
    const QString path = dir.filePath("p.vesk");
    ASSERT_TRUE(QFile::exists(path));
    // This move is later discarded by answering No to the save question when the saved file is
    // opened.
    RunCommand(Doc(), "move 1 1");
    prompts.Answers = {Answer::No};
    prompts.Files = {path};
    Trigger("ActionExisting");
    // Left is back to 100, the value that was saved.
    EXPECT_EQ(Doc().Elements[0].Left, 100);
    EXPECT_EQ(window->windowTitle(), "Project \"p\"");
    RunCommand(Doc(), "move 2 2");
    // Revert reloads the project file, dropping "move 2 2" and leaving the document unchanged.
    Trigger("ActionRevert");
    EXPECT_EQ(Doc().Elements[0].Left, 100);
    EXPECT_FALSE(Doc().Changed());
}

TEST_F(MainWindowTest, AnUnreadableProjectLeavesTheCaption) {
    const QString damaged = dir.filePath("damaged.vesk");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The contents look like the start of a project but end early, so reading it must fail.
    file.write("VESK project    but cut short");
    file.close();
    prompts.Files = {damaged};
    Trigger("ActionExisting");
    // The failed read leaves the caption as it was.
    EXPECT_EQ(window->windowTitle(), "Vesk Editor");
    EXPECT_FALSE(prompts.Asked.isEmpty());  // the read error was shown
}

TEST_F(MainWindowTest, ProjectNamedOnTheCommandLine) {
    RunCommand(Doc(), "text from argument");
    ASSERT_TRUE(SaveProject(Doc(), dir.filePath("start").toStdString()));
    window->Doc.MarkSaved();
    window->close();
    // The argument has no extension, yet the project is found as start.vesk, and that full name is
    // kept.
    Open(dir.filePath("start"));
    EXPECT_EQ(Doc().ProjectFileName, dir.filePath("start.vesk").toStdString());
    EXPECT_EQ(Doc().ElementCount, 1);
    EXPECT_EQ(window->windowTitle(), "Project \"start\"");
}

TEST_F(MainWindowTest, DroppedFilesBecomePictures) {
    const QString a = MakePng("a.png"), b = MakePng("b.png");
    // Of the four paths, a folder and a missing file add nothing. The two pictures are added in
    // order, and the last one, b at index 1, is selected.
    window->FormDropFiles({a, dir.path(), b, dir.filePath("none.png")});
    EXPECT_EQ(Doc().ElementCount, 2);
    EXPECT_EQ(Doc().Selected, 1);
    EXPECT_EQ(Doc().History.back(), "load " + b.toStdString());
    // The whole drop makes a single undo step.
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
    const QString broken = MakePng("line\nbreak.png");
    window->FormDropFiles({broken, dir.filePath("none.png")});
    EXPECT_EQ(Doc().ElementCount, 2);
    // A name with a line break is refused, and the message names the line break. With the missing
    // file also adding nothing, no undo step is recorded.
    EXPECT_TRUE(prompts.Asked.last().contains("line break"));
    EXPECT_EQ(Doc().Undo.UndoCount, 1) << "nothing added, no undo step";

    // Each drop is undone as a whole, the latest first.
    window->FormDropFiles({a});
    EXPECT_EQ(Doc().ElementCount, 3);
    ASSERT_TRUE(Enabled("ActionUndo"));
    // The first undo takes back only the latest drop (3 to 2). The second takes back the
    // two-picture drop (2 to 0).
    for (int count : {2, 0}) {
        Trigger("ActionUndo");
        EXPECT_EQ(Doc().ElementCount, count);
    }
    EXPECT_FALSE(Enabled("ActionUndo"));
}

TEST_F(MainWindowTest, LayersMenuItemToggles) {
    QAction* item = window->findChild<QAction*>("LayersItem");
    ASSERT_TRUE(item);
    item->trigger();
    // The item is checkable, and each trigger flips its check mark.
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MainWindowTest, DeleteConfirmedCancelledAndUndone) {
    Trigger("ActionDelete");
    // With nothing selected, Delete returns before asking.
    EXPECT_TRUE(prompts.Asked.isEmpty());  // nothing selected: no question
    Run({"text a", "text b"});
    prompts.Answers = {Answer::Cancel};
    Trigger("ActionDelete");
    EXPECT_FALSE(Doc().Elements[1].Deleted);
    EXPECT_EQ(Doc().Undo.UndoCount, 0);
    prompts.Answers = {Answer::Yes};
    Trigger("ActionDelete");
    EXPECT_TRUE(Doc().Elements[1].Deleted);
    // Deleting only flags the element, so the count stays at 2.
    EXPECT_EQ(Doc().ElementCount, 2);
    EXPECT_EQ(Doc().History.back(), "delete 1");
    EXPECT_EQ(Doc().Selected, -1);
    Trigger("ActionUndo");
    EXPECT_FALSE(Doc().Elements[1].Deleted);
    // Undo clears the flag and selects the element again.
    EXPECT_EQ(Doc().Selected, 1);
}

TEST_F(MainWindowTest, ArrangeActionsFollowTheStack) {
    Run({"text a", "text b", "text c", "select 0"});
    // The commands change the document without going through the window, so the action states must
    // be refreshed by hand.
    window->UpdateActions();
    EXPECT_TRUE(Enabled("ActionBringCloser"));
    // Element 0 is the bottom of the stack, so it can only move closer.
    EXPECT_FALSE(Enabled("ActionSendFar"));
    Trigger("ActionBringToFront");
    // Elements are stored in stack order: "a" moves from index 0 to the top, index 2.
    EXPECT_EQ(Doc().Elements[2].Source, "a");
    EXPECT_EQ(Doc().History.back(), "tofront 0");
    EXPECT_EQ(window->PanelText(1), "Undo 1");
    Run({"delete 0", "delete 1", "select 2"});
    window->UpdateActions();
    // After the deletes, elements 0 and 1 are flagged. Element 2 has nothing live beneath it, so
    // it cannot be sent farther.
    EXPECT_FALSE(Enabled("ActionSendFar"));  // only deleted elements below
    Trigger("ActionDuplicate");
    EXPECT_EQ(Doc().ElementCount, 4);
    // The duplicate is appended at index 3 and becomes the selection.
    EXPECT_EQ(Doc().Selected, 3);
}

TEST_F(MainWindowTest, AlignNeedsTwoMembers) {
    Run({"text a"});
    Doc().MultiSelection = {0};
    bool dialogShown = false;
    prompts.DialogHandler = [&](QDialog&) {
        dialogShown = true;
        return int(QDialog::Rejected);
    };
    Trigger("ActionAlign");
    // A single member is refused with a message before the align dialog is shown.
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(prompts.Asked.last(), "You should select at least 2 elements using shift+click");
}

TEST_F(MainWindowTest, FormatCanvasKeepsTheCornerWithALeftOfAtLeast70) {
    prompts.DialogHandler = [](QDialog& d) {
        auto& form = static_cast<TDocumentForm&>(d);
        form.widthSpin->setValue(800);
        form.heightSpin->setValue(600);
        return int(QDialog::Accepted);
    };
    Doc().CanvasRect = {40, 20, 790, 195};
    Trigger("ActionFormatCanvas");
    // Left is raised from 40 to 70 and Top 20 is kept. The size comes from the dialog: 70 + 800 =
    // 870 and 20 + 600 = 620.
    EXPECT_EQ(Doc().CanvasRect, (TRect{70, 20, 870, 620}));
    EXPECT_EQ(Doc().History.back(), "canvas 70 20 870 620");
    // The canvas change is written to the history but leaves no undo step.
    EXPECT_EQ(Doc().Undo.UndoCount, 0);
    // The taller canvas brings up the vertical scroll bar.
    EXPECT_TRUE(window->VerticalBar()->isVisible());
}

TEST_F(MainWindowTest, ZoomLaysTheViewOutAgain) {
    QAction* zoom200 = window->findChild<QAction*>("Zoom200");
    QAction* zoom100 = window->findChild<QAction*>("Zoom100");
    ASSERT_TRUE(zoom200 && zoom100);
    EXPECT_TRUE(zoom100->isChecked());
    EXPECT_FALSE(window->HorizontalBar()->isVisible());
    zoom200->trigger();
    EXPECT_EQ(window->ZoomPercent, 200);
    EXPECT_TRUE(zoom200->isChecked());
    EXPECT_FALSE(zoom100->isChecked());
    EXPECT_TRUE(window->HorizontalBar()->isVisible());
    // At 200 % the work picture is the canvas's right edge plus 300. At start-up that is 783 + 300
    // = 1083.
    EXPECT_EQ(window->Pictures.WorkBitmap.width(), Doc().CanvasRect.Right + 300);
    window->HorizontalBar()->setValue(50);
    zoom100->trigger();
    EXPECT_FALSE(window->HorizontalBar()->isVisible());
    // Going back to 100 % hides the bar and resets the scroll offset, even though it had been
    // moved to 50.
    EXPECT_EQ(window->Layout.ViewOffsetX(), 0);
}

// The canvas area on the window is the composed picture at every zoom: at
// 100 % the work picture itself, silver beyond it.
TEST_F(MainWindowTest, TheCanvasAreaShowsTheComposedPictureAtEachZoom) {
    // The window is widened so the compared area is wider than 300 pixels at each zoom.
    window->resize(1300, 800);
    QApplication::processEvents();
    Run({"create 4 100 150 200 200 255 16711680 0 0", "create 6 150 100 260 170 0 65280 0 0"});
    // The loop ends on 100 % again to check that coming back from other zooms shows the same
    // picture.
    for (const char* zoom : {"Zoom100", "Zoom200", "Zoom50", "Zoom100"}) {
        SCOPED_TRACE(zoom);
        window->findChild<QAction*>(zoom)->trigger();
        QApplication::processEvents();
        CanvasSurface* surface = window->Surface();
        // The grab is converted to RGB32 so each pixel's red, green and blue can be read directly.
        const QImage shot = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const ShownPicture shown = window->Composer.Shown(window->Pictures);
        ASSERT_TRUE(shown.Source);
        // At 100 % the area shows the work picture itself. At other zooms it shows a separate
        // composed picture.
        EXPECT_EQ(shown.Source == &window->Pictures.WorkBitmap, std::string(zoom) == "Zoom100");
        // Away from the scroll bars along the right and bottom edges.
        const int w = std::min(shown.AreaWidth, shot.width() - surface->PaletteWidth) - 20;
        // Twenty pixels are trimmed from the width and height so that the scroll bars on the right
        // and bottom are never compared.
        const int h = std::min(shown.AreaHeight, shot.height()) - 20;
        ASSERT_GT(w, 300);
        int wrong = 0, beyond = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x < shown.Width && y < shown.Height;
                beyond += !inside;
                // Inside the shown picture, each pixel must equal the source pixel. Past its width
                // or height, it must be silver. Alpha is not compared.
                const Rgba want = inside ? shown.Source->at(x, y) : kSilver;
                const QRgb got = shot.pixel(surface->PaletteWidth + x, y);
                wrong += qRed(got) != want.r || qGreen(got) != want.g || qBlue(got) != want.b;
            }
        EXPECT_EQ(wrong, 0);
        // The silver margin is required only at 100 %.
        if (shown.Source == &window->Pictures.WorkBitmap) {
            EXPECT_GT(beyond, 0);  // silver painted beside it
        }
    }
}

TEST_F(MainWindowTest, ExportShowsTheCanvasUnscrolledAndRestoresTheSelection) {
    Run({"create 4 100 150 200 200 0 255 0 0"});
    const int selected = Doc().Selected;
    // It starts at 99 so the check fails if the dialog is never reached.
    int seenSelected = 99;
    prompts.DialogHandler = [&](QDialog&) {
        seenSelected = Doc().Selected;
        return int(QDialog::Rejected);
    };
    Trigger("ActionExport");
    // The selection is cleared while the export dialog is open and restored once it closes.
    EXPECT_EQ(seenSelected, -1);
    EXPECT_EQ(Doc().Selected, selected);
}

TEST_F(MainWindowTest, ExportAtAZoomSeesTheWholeCanvasComposed) {
    window->findChild<QAction*>("Zoom200")->trigger();
    const TRect c = Doc().CanvasRect;
    // Far right and low on the canvas: off the screen at 200 %.
    const std::string line = "create 4 " + std::to_string(c.Right - 30) + " " + std::to_string(c.Bottom - 30) + " " +
                             std::to_string(c.Right - 10) + " " + std::to_string(c.Bottom - 10) + " 0 255 0 0";
    RunCommand(Doc(), line);
    Rgba seen{};
    prompts.DialogHandler = [&](QDialog&) {
        // The work picture is sampled while the export dialog is open, so the value shows what the
        // export sees, not what is on screen.
        seen = window->Pictures.WorkBitmap.at(c.Right - 20, c.Bottom - 20);
        return int(QDialog::Rejected);
    };
    Trigger("ActionExport");
    // The element's middle appears in the full-size composed canvas even though the view is
    // zoomed.
    EXPECT_EQ(seen, (Rgba{255, 0, 0, 255}));
}

}  // namespace
}  // namespace vesk
