/*
 * Covers how lines enter the history and how the undo stack restores a document. The history tests
 * run commands through the fixture's Run. They check the repeat filter, the rule that opacity
 * lines replace each other, what gets repainted or reported, and how the log is saved. The undo
 * tests go through Edit, which takes a snapshot before each command, the same order as a real
 * edit, so one Undo returns to the state before one line.
 */
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "document/Undo.h"

namespace vesk::test {

using History = DocTest;
using UndoRedo = DocTest;

TEST_F(History, RepeatFilterDropsAnIdenticalLineExceptToggles) {
    // The second "dublicate 2" repeats the line just before it, so it is dropped and the count
    // stays at 4, not 5.
    Run({"text a", "text b", "text c", "dublicate 2", "dublicate 2"});
    EXPECT_EQ(doc.ElementCount, 4);
    // With "select 2" in between, the same "dublicate 2" is no longer a repeat, so it runs and is
    // recorded again.
    Run({"select 2", "dublicate 2"});
    EXPECT_EQ(doc.ElementCount, 5);
    // Toggles are kept even when repeated, so each pair runs twice and leaves element 3 visible
    // and unlocked.
    Run({"hide 3", "hide 3", "lock 3", "lock 3"});
    EXPECT_TRUE(E(3).Visible);
    EXPECT_FALSE(E(3).Locked);
    EXPECT_EQ(doc.History, (std::vector<std::string>{"text a", "text b", "text c", "dublicate 2", "select 2",
                                                     "dublicate 2", "hide 3", "hide 3", "lock 3", "lock 3"}));
}

TEST_F(History, OpacityLinesReplaceEachOther) {
    Run({"text a", "text b", "opacity 40 1", "opacity 60 1"});
    EXPECT_EQ(doc.History.back(), "opacity 60 1");
    EXPECT_EQ(doc.History.size(), 3u);
    // The last line is replaced even when the two opacity lines name different elements, yet both
    // still run: element 0 ends at 40 and element 1 at 60.
    Run({"opacity 40 0", "opacity 60 1"});
    EXPECT_EQ(doc.History.back(), "opacity 60 1");
    EXPECT_EQ(doc.History.size(), 3u);
    EXPECT_EQ(E(0).Opacity, 40);
    EXPECT_EQ(E(1).Opacity, 60);
}

TEST_F(History, RepeatFilterComesBeforeTheOpacityRule) {
    Run({"text a", "opacity 50"});
    doc.MarkSaved();
    // This change is made outside the history, so it shows whether the dropped line below runs at
    // all.
    E(0).Opacity = 10;
    const int repaints = host.Repaints;
    Run({"opacity 50"});  // dropped: not executed, no repaint, nothing changed
    EXPECT_EQ(E(0).Opacity, 10);
    EXPECT_EQ(host.Repaints, repaints);
    EXPECT_FALSE(doc.Changed());
    Run({"opacity 60"});  // replaces the last line: same count, still unsaved
    EXPECT_EQ(doc.History, (std::vector<std::string>{"text a", "opacity 60"}));
    EXPECT_TRUE(doc.Changed());
}

TEST_F(History, WhatIsRecordedAndRepainted) {
    Run({"Move 5 5"});
    EXPECT_EQ(doc.History, std::vector<std::string>{"Move 5 5"});
    EXPECT_EQ(host.Repaints, 1);
    // The empty line and the "move" with one number are both abandoned, and each adds one message.
    // Only "text a" is recorded, which gives one more repaint.
    Run({"", "text a", "move 5"});  // abandoned lines leave no trace
    EXPECT_EQ(doc.History.size(), 2u);
    EXPECT_EQ(host.Repaints, 2);
    EXPECT_EQ(host.Messages.size(), 2u);
    Run({"text a"});  // dropped by the repeat filter: no repaint either
    EXPECT_EQ(host.Repaints, 2);
}

TEST_F(History, LogIsWrittenWithCrLf) {
    Run({"text a", "move 1 2"});
    // This is a six-byte string with a NUL inside it. The expected log shows that line written
    // with a space in place of the NUL.
    doc.History.push_back(
        std::string("hide\0"
                    "0",
                    6));  // as a plain text project may hold it
    const std::string path = (Folder() / "log.txt").string();
    ASSERT_TRUE(SaveHistoryLog(doc, path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "text a\r\nmove 1 2\r\nhide 0\r\n");
    // The save fails on a folder that does not exist, and it adds exactly one message.
    EXPECT_FALSE(SaveHistoryLog(doc, (Folder() / "no" / "such" / "log.txt").string()));
    EXPECT_EQ(host.Messages.size(), 1u);
}

// An edit as the editor makes it: a snapshot, then the command.
void Edit(Document& doc, const std::string& line) {
    // The snapshot is taken before the command, so it holds the state that Undo returns to.
    CaptureAndPush(doc);
    RunCommand(doc, line);
}

TEST_F(UndoRedo, KeepsFiveSteps) {
    for (int i = 0; i < 6; ++i) Edit(doc, "text t" + std::to_string(i));
    for (int i = 0; i < 6; ++i) Undo(doc);
    // Six edits with only five steps kept: five undos reach the state after the first edit, and
    // the sixth has nothing left to undo.
    EXPECT_EQ(doc.ElementCount, 1);  // the oldest step was lost
    EXPECT_EQ(doc.Undo.UndoCount, 0);
    EXPECT_EQ(doc.Undo.RedoCount, 5);
}

TEST_F(UndoRedo, UndoRedoSequence) {
    Edit(doc, "text A");
    Edit(doc, "text B");
    Undo(doc);
    Undo(doc);
    Redo(doc);
    Undo(doc);
    EXPECT_EQ(doc.ElementCount, 0);
    // After Undo, Undo, Redo, Undo, the document is back to empty with two steps left to redo.
    ASSERT_EQ(doc.Undo.RedoCount, 2);
    Redo(doc);
    EXPECT_EQ(doc.ElementCount, 1);
    Redo(doc);
    EXPECT_EQ(doc.ElementCount, 2);
    Redo(doc);
    // Calling Redo with nothing left to redo changes nothing.
    EXPECT_EQ(doc.ElementCount, 2);
    Undo(doc);
    Edit(doc, "text C");
    // A fresh edit made after an undo clears the redo steps.
    EXPECT_EQ(doc.Undo.RedoCount, 0);
}

TEST_F(UndoRedo, RestoresLookSelectionAndNotMultiSelection) {
    Edit(doc, "create 4 0 0 100 50 0 255 0 0");
    // This compares the picture pointers themselves, so matching them later shows that the same
    // bitmap came back.
    const PicturePtr look = E(0).FinalBitmap;
    doc.MultiSelection = {0};
    Edit(doc, "opacity 30");
    Edit(doc, "select -1");
    EXPECT_NE(E(0).FinalBitmap, look);
    Undo(doc);
    Undo(doc);
    EXPECT_EQ(E(0).FinalBitmap, look);
    EXPECT_EQ(E(0).Opacity, 100);
    EXPECT_EQ(doc.Selected, 0);
    // The selection comes back with the undo. The multi-selection is expected to still hold the
    // value set before the opacity edit.
    EXPECT_EQ(doc.MultiSelection, std::set<int32_t>{0});
    EXPECT_EQ(doc.History.size(), 3u);  // undo leaves the history alone
}

TEST_F(UndoRedo, UndoingADublicateRemovesTheCopy) {
    Edit(doc, "create 4 0 0 100 50 0 255 0 0");
    Edit(doc, "dublicate 0");
    const PicturePtr look = E(1).FinalBitmap;
    Undo(doc);
    EXPECT_EQ(doc.ElementCount, 1);
    Redo(doc);
    EXPECT_EQ(doc.ElementCount, 2);
    EXPECT_EQ(E(1).FinalBitmap, look);
}

TEST_F(UndoRedo, TemplateRevertsWithTheStep) {
    CaptureAndPush(doc);
    // The template is changed after the snapshot, and Undo brings back its line width together
    // with its font height of 25.
    doc.Elements[kToolTemplate].LineWidth = 9;
    Undo(doc);
    EXPECT_EQ(doc.Elements[kToolTemplate].LineWidth, 0);
    EXPECT_EQ(doc.Elements[kToolTemplate].Font.Height, 25);
}

}  // namespace vesk::test
