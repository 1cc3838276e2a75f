/*
 * Covers saving and opening projects. A package is a 128-byte header, then the history text with
 * CRLF line ends, then one block per loaded picture. Plain-text projects are read as bare lines.
 * The tests also cover damaged or missing files, failed saves and the helpers that turn paths into
 * folders, captions and project paths. Each test works in the fixture's folder and reads the bytes
 * written back with ReadAll.
 */
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "document/Describe.h"
#include "document/Project.h"

namespace vesk::test {

using Project = DocTest;

TEST_F(Project, EmptyDocumentRoundTrip) {
    doc.CanvasRect = {-20, 10, 730, 185};
    // The path has no extension, and the test expects the save to add ".vesk" to it and set the
    // caption from the bare name.
    const std::string path = (Folder() / "empty").string();
    ASSERT_TRUE(SaveProject(doc, path));
    EXPECT_EQ(doc.ProjectFileName, path + ".vesk");
    EXPECT_EQ(host.Caption, "Project \"empty\"");
    const std::string bytes = ReadAll(path + ".vesk");
    const std::string text = "canvas -20 10 730 185\r\n";
    ASSERT_EQ(bytes.size(), 128 + text.size());
    EXPECT_EQ(bytes.substr(0, 16), "VESK project    ");
    // For an empty document, the fields at offsets 16 and 20 are zero, the 8 bytes at 24 hold the
    // text size, and the rest of the header is zeros.
    EXPECT_EQ(Le(bytes, 16, 4), 0);
    EXPECT_EQ(Le(bytes, 20, 4), 0);
    EXPECT_EQ(Le(bytes, 24, 8), int64_t(text.size()));
    EXPECT_EQ(bytes.substr(32, 96), std::string(96, '\0'));
    EXPECT_EQ(bytes.substr(128), text);

    // The canvas is overwritten first, so reopening the file must restore it from the saved text.
    doc.CanvasRect = {0, 0, 1, 1};
    EXPECT_TRUE(OpenProject(doc, path + ".vesk"));
    EXPECT_EQ(doc.CanvasRect, (TRect{-20, 10, 730, 185}));
    EXPECT_EQ(doc.ElementCount, 0);
    EXPECT_FALSE(doc.Changed());
}

TEST_F(Project, PictureBlocksFollowTheLiveElements) {
    const std::string a = MakePicture("a.pic", 10, 10), b = MakePicture("b.pic", 20, 10);
    Exec({("load " + a).c_str(), ("load " + b).c_str(), "text T", "delete 0", "select 2"});
    // The history is replaced before saving, yet the saved text still holds "select 1". The text
    // is built from the live elements, where deleting element 0 shifted the selection from 2 down
    // to 1.
    doc.History = {"x", "y"};
    const std::string path = (Folder() / "p.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    EXPECT_EQ(doc.SavedHistoryCount, 2);
    const std::string bytes = ReadAll(path);
    const int64_t textSize = Le(bytes, 24, 8);
    EXPECT_NE(bytes.substr(128, size_t(textSize)).find("\r\nselect 1\r\n"), std::string::npos);
    // The one picture block comes right after the text. Only b.pic is still live, so the block
    // holds its 20 x 10 size at offsets 32 and 36 and the picture file's bytes as its payload.
    const size_t block = 128 + size_t(textSize);
    EXPECT_EQ(bytes.substr(block, 16), std::string(16, ' '));
    EXPECT_EQ(Le(bytes, block + 16, 4), 1);
    EXPECT_EQ(Le(bytes, block + 20, 4), 1);
    EXPECT_EQ((std::pair{Le(bytes, block + 32, 4), Le(bytes, block + 36, 4)}), (std::pair{int64_t(20), int64_t(10)}));
    EXPECT_EQ(bytes.substr(block + 128), "PIC 20 10");  // the file's own bytes
}

TEST_F(Project, PicturesComeFromTheirBlocksWhenTheFilesAreGone) {
    const std::string p1 = MakePicture("one.pic", 11, 11), p2 = MakePicture("two.pic", 22, 22),
                      p3 = MakePicture("three.pic", 33, 33);
    Exec({("load " + p1).c_str(), ("load " + p2).c_str(), ("load " + p3).c_str()});
    const std::string path = (Folder() / "moved.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    std::filesystem::remove(p2);
    std::filesystem::remove(p3);
    // p1 is rewritten as a 5 x 5 picture. It is still on disk, so it is read from the file, while
    // p2 and p3 come from their blocks and keep their old paths as the source.
    std::ofstream(p1, std::ios::binary) << "PIC 5 5";  // the file on disk wins when it exists
    ASSERT_TRUE(OpenProject(doc, path));
    ASSERT_EQ(doc.ElementCount, 3);
    EXPECT_EQ(E(0).Width, 5);
    EXPECT_EQ(E(1).Width, 22);
    EXPECT_EQ(E(2).Width, 33);
    EXPECT_EQ(E(2).Source, p3);
    EXPECT_EQ(renderer.calls["recompose"], 3);
    // Saving again writes the old paths and the pictures' data.
    ASSERT_TRUE(SaveProject(doc, path));
    ASSERT_TRUE(OpenProject(doc, path));
    EXPECT_EQ(E(1).Width, 22);
}

TEST_F(Project, PlainTextProjectDropsLinesOfMissingPictures) {
    const std::string ok = MakePicture("ok.pic", 8, 8);
    const std::string path = (Folder() / "plain.txt").string();
    // The lines end in CRLF, LF and a lone CR. The load of the missing picture is dropped together
    // with the "move 5 5" after it, so "move 7 7" moves the picture that did load.
    std::ofstream(path, std::ios::binary)
        << "canvas 0 0 300 100\r\nload /gone.pic\nmove 5 5\rload " << ok << "\nmove 7 7\n";
    ASSERT_TRUE(OpenProject(doc, path));
    EXPECT_EQ(doc.History, (std::vector<std::string>{"canvas 0 0 300 100", "load " + ok, "move 7 7"}));
    ASSERT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(E(0).Left, 7);
    EXPECT_EQ(doc.CanvasRect, (TRect{0, 0, 300, 100}));
}

TEST_F(Project, APictureFoundInThePictureFolderIsSavedAsTheFileRead) {
    std::filesystem::create_directories(Folder() / "sub" / "deeper");
    MakePicture("sub/pic.pic", 8, 8);
    // The path is absolute and contains "..". It must be kept as written, while the relative
    // "../pic.pic" is resolved against the picture folder and stored in canonical form.
    const std::string written = (Folder() / "sub" / "deeper" / ".." / "pic.pic").string();
    doc.PictureFolder = (Folder() / "sub" / "deeper").string();
    Exec({"load ../pic.pic", ("load " + written).c_str()});
    ASSERT_EQ(doc.ElementCount, 2);
    const std::string read = (std::filesystem::canonical(Folder() / "sub") / "pic.pic").string();
    EXPECT_EQ(E(0).Source, read);
    EXPECT_EQ(E(1).Source, written);  // an absolute path stays as written
    const std::string path = (Folder() / "found.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    EXPECT_NE(ReadAll(path).find("\r\nload " + read + "\r\n"), std::string::npos);
}

TEST_F(Project, ReplayResetsUndoAndRestoresTheSelection) {
    Exec({"text a", "text b", "select 0"});
    const std::string path = (Folder() / "sel.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    // The undo count and multi-selection are set to values that opening the project must reset.
    doc.Undo.UndoCount = 3;
    doc.MultiSelection = {1};
    ASSERT_TRUE(OpenProject(doc, path));
    EXPECT_EQ(doc.Selected, 0);
    EXPECT_EQ(doc.Undo.UndoCount, 0);
    EXPECT_TRUE(doc.MultiSelection.empty());
    EXPECT_EQ(host.Layouts, 1);
}

TEST_F(Project, DamagedFilesAreReportedAndChangeNothingSaved) {
    Exec({"text keep"});
    doc.SavedHistoryCount = 7;
    host.Caption = "before";
    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string p = (Folder() / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    };
    std::string header(128, '\0');
    header.replace(0, 16, "VESK project    ");
    std::string huge = header;
    // Setting the size field's top byte makes the payload size far beyond any file.
    huge[31] = 0x7f;  // 2^62-ish payload
    std::string negative = header;
    negative[31] = char(0xff);
    // Line breaks alone would cost far more memory as lines than as bytes.
    const std::string breaks(1'000'001, '\n');
    std::string manyLines = header;
    // The three low bytes of the size field hold 1,000,001, which matches the payload of line
    // breaks written after it.
    manyLines[24] = char(breaks.size() & 0xff), manyLines[25] = char(breaks.size() >> 8 & 0xff);
    manyLines[26] = char(breaks.size() >> 16 & 0xff);
    const std::string cases[] = {write("short", "canv"),
                                 write("empty", ""),
                                 write("cut", header.substr(0, 60) + "xxxx"),
                                 write("huge", huge + "abc"),
                                 write("negative", negative),
                                 write("lines.txt", "canvas 0 0 1 1" + breaks),
                                 write("lines", manyLines + breaks)};
    // Each damaged file fails, empties the history and adds one message. The elements, saved count
    // and caption stay untouched.
    for (const std::string& p : cases) {
        EXPECT_FALSE(OpenProject(doc, p)) << p;
        EXPECT_TRUE(doc.History.empty());
    }
    EXPECT_EQ(host.Messages.size(), std::size(cases));
    EXPECT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(doc.SavedHistoryCount, 7);
    EXPECT_EQ(host.Caption, "before");
}

TEST_F(Project, BlocksOfAPackageWithoutLinesAreNotTakenLater) {
    std::string header(128, '\0');
    header.replace(0, 16, "VESK project    ");
    std::string picture = header;
    // The header's text size stays zero, so the package has no lines. The second header is a
    // 7-byte picture block.
    picture[24] = 7;
    const std::string path = (Folder() / "no-lines.vesk").string();
    std::ofstream(path, std::ios::binary) << header << picture << "PIC 7 7";
    EXPECT_FALSE(OpenProject(doc, path));
    // The load succeeds as a command but adds no element, so the leftover block from the failed
    // open is not used for this load.
    EXPECT_EQ(ExecuteCommand(doc, "load /nowhere/gone.pic", true), CommandResult::Done);
    EXPECT_EQ(doc.ElementCount, 0);
}

TEST_F(Project, ACopyNeverTakesThePictureBlockOfTheNextLoad) {
    auto block = [](const std::string& name, const std::string& payload) {
        std::string header(128, '\0');
        header.replace(0, 16, name);
        // Only the low byte of the size is set, so this helper is good only for payloads under 256
        // bytes.
        header[24] = char(payload.size());
        return header + payload;
    };
    const std::string text = "canvas 0 0 100 100\r\nload /gone/a.pic\r\ndublicate 0\r\nload /gone/b.pic\r\n";
    const std::string path = (Folder() / "copy.vesk").string();
    std::ofstream(path, std::ios::binary) << block("VESK project    ", text) << block(std::string(16, ' '), "PIC 5 5")
                                          << block(std::string(16, ' '), "PIC 7 7");
    EXPECT_TRUE(OpenProject(doc, path));
    // The picture file for element 0 is gone, so "dublicate 0" cannot make a copy. The second
    // block therefore goes to b.pic, which gets the 7 x 7 size.
    ASSERT_EQ(doc.ElementCount, 2);  // a copy of a picture whose file is gone cannot be made
    EXPECT_EQ(E(1).Source, "/gone/b.pic");
    EXPECT_EQ((TPoint{E(1).Width, E(1).Height}), (TPoint{7, 7}));
}

TEST_F(Project, MissingFileEmptiesTheHistoryOnly) {
    Exec({"text keep"});
    doc.History = {"text keep"};
    // Opening a missing file clears the history and sets the caption from the name. The elements
    // stay, and the document counts as unchanged.
    EXPECT_FALSE(OpenProject(doc, (Folder() / "nothing.vesk").string()));
    EXPECT_TRUE(doc.History.empty());
    EXPECT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(host.Caption, "Project \"nothing\"");
    EXPECT_FALSE(doc.Changed());
}

TEST_F(Project, AbandonedLineEndsTheOpening) {
    const std::string path = (Folder() / "bad.txt").string();
    std::ofstream(path, std::ios::binary) << "canvas 0 0 100 100\ntext a\nmove 5\ntext b\n";
    host.Caption = "before";
    OpenProject(doc, path);
    EXPECT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(host.Caption, "before");
    EXPECT_EQ(doc.SavedHistoryCount, 0);
}

TEST_F(Project, FailedSaveKeepsTheOldFile) {
    const std::string path = (Folder() / "keep.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    const std::string before = ReadAll(path);
    doc.History = {"a"};
    EXPECT_FALSE(SaveProject(doc, (Folder() / "missing" / "x.vesk").string()));
    EXPECT_EQ(doc.SavedHistoryCount, 0);
    EXPECT_EQ(doc.ProjectFileName, path);
    EXPECT_EQ(ReadAll(path), before);
    // The only entry left in the folder is keep.vesk, so the failed save leaves no other file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1);  // no temporary left
}

TEST_F(Project, NewDocumentKeepsCanvasAndEntries) {
    Exec({"canvas 1 2 3 4", "text a"});
    doc.History = {"text a"};
    doc.ProjectFileName = "x.vesk";
    NewDocument(doc);
    EXPECT_EQ(doc.ElementCount, 0);
    EXPECT_EQ(doc.CanvasRect, (TRect{1, 2, 3, 4}));
    // The element count is reset to zero, but the entry slot still holds the source "a".
    EXPECT_EQ(E(0).Source, "a");
    EXPECT_TRUE(doc.ProjectFileName.empty());
    EXPECT_EQ(host.Caption, "Vesk Editor");
}

TEST(ProjectNames, FoldersCaptionsAndArguments) {
    EXPECT_EQ(AppFolderFor("/opt/vesk/bin/vesk-editor"), "/opt/vesk/bin/");
    // For a path inside an ".app" bundle, the folder returned is the one that contains the bundle.
    EXPECT_EQ(AppFolderFor("/Apps/veskEditor.app/Contents/MacOS/vesk"), "/Apps/");
    EXPECT_EQ(PictsFolderFor("/opt/vesk/vesk-editor"), "/opt/vesk/Picts/");
    EXPECT_EQ(ProjectCaption("/w/My.VESK.vesk"), "Project \"My.vesk\"");
    EXPECT_EQ(ProjectPathFromArgument("poster"), "poster.vesk");
    EXPECT_EQ(ProjectPathFromArgument("a.vesk"), "a.vesk");
    // The suffix check is case-sensitive, so "poster.VESK" gets ".vesk" added.
    EXPECT_EQ(ProjectPathFromArgument("poster.VESK"), "poster.VESK.vesk");
}

}  // namespace vesk::test
