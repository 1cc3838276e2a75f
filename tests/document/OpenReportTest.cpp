// What opening reports line by line for the command-line tool: the lines the
// plain-text filter drops, pictures read from neither file nor package, the
// line a replay stops at; relative pictures found in the project's folder.
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "document/Project.h"

namespace vesk::test {

using OpenReportTest = DocTest;

using Lines = std::vector<std::pair<size_t, std::string>>;

Lines NumbersAndTexts(const OpenReport& report) {
    Lines out;
    for (const OpenReport::Line& l : report.Dropped) out.emplace_back(l.Number, l.Text);
    return out;
}

TEST_F(OpenReportTest, PlainTextDropsAreNumberedAsTheFileCountsItsLines) {
    MakePicture("here.pic", 8, 8);
    const std::string path = (Folder() / "plain.vsk").string();
    // CR LF, LF and a lone CR each end one line; trailing empty lines are line breaks.
    std::ofstream(path, std::ios::binary) << "canvas 0 0 90 90\r\nload gone.pic\nmove 5 5\rload here.pic\n"
                                             "move 7 7\n\n\r\n";
    doc.PictureFolder = Folder().string();
    OpenReport report;
    ASSERT_EQ(OpenProjectFile(doc, path, &report), OpenOutcome::Opened);
    EXPECT_EQ(NumbersAndTexts(report), (Lines{{2, "load gone.pic"}, {3, "move 5 5"}}));
    EXPECT_NE(report.Dropped[1].Reason.find("line 2"), std::string::npos);
    EXPECT_EQ(report.CurrentLine, 0u);
    ASSERT_EQ(doc.ElementCount, 1);  // here.pic, found in the project's folder though written relative
    EXPECT_EQ(E(0).Source, (std::filesystem::canonical(Folder()) / "here.pic").string());
    EXPECT_EQ(E(0).Left, 7);
}

TEST_F(OpenReportTest, TheReplayNamesTheLineItStopsAtAndPicturesItCouldNotRead) {
    const std::string path = (Folder() / "stops.vsk").string();
    MakePicture("bad.pic", 8, 8);
    std::ofstream(Folder() / "bad.pic", std::ios::binary) << "not a picture";
    std::ofstream(path, std::ios::binary) << "canvas 0 0 90 90\nload bad.pic\ntext a\nmove 5\ntext b\n";
    doc.PictureFolder = Folder().string();
    OpenReport report;
    EXPECT_EQ(OpenProjectFile(doc, path, &report), OpenOutcome::Failed);
    EXPECT_EQ(NumbersAndTexts(report), (Lines{{2, "load bad.pic"}}));
    EXPECT_EQ(report.CurrentLine, 4u);
}

TEST_F(OpenReportTest, APackagePictureReadFromNeitherFileNorBlockIsReported) {
    const std::string pic = MakePicture("p.pic", 6, 6);
    Exec({"canvas 0 0 50 50", ("load " + pic).c_str(), "move 3 3"});
    const std::string path = (Folder() / "p.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    std::filesystem::remove(pic);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    bytes.replace(bytes.size() - 3, 3, "???");  // the picture block's data, damaged
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    OpenReport report;
    EXPECT_EQ(OpenProjectFile(doc, path, &report), OpenOutcome::Opened);  // the opening rules stay
    EXPECT_EQ(NumbersAndTexts(report), (Lines{{2, "load " + pic}}));
}

}  // namespace vesk::test
