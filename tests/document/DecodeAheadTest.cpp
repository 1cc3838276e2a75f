// Opening a package with its pictures decoded ahead on worker threads gives
// exactly what decoding each one as its "load" runs gives.
#include "Fixture.h"
#include "document/DecodeAhead.h"
#include "document/FileIO.h"
#include "document/Project.h"

namespace vesk::test {

using DecodeAheadTest = DocTest;

namespace {

PackagePicture Block(const std::string& bytes) {
    auto source = std::make_shared<SourceImage>();
    source->Bytes.assign(bytes.begin(), bytes.end());
    return {std::make_shared<Picture>(1, 1), source, false};
}

// What the replay made, element by element.
std::vector<std::string> Outcome(const Document& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.ElementCount; ++i) {
        const TElement& e = d.Elements[i];
        std::string s = std::to_string(e.Kind) + " " + e.LoadedPath + " ";
        if (e.SourcePicture) s += std::string(e.SourcePicture->Bytes.begin(), e.SourcePicture->Bytes.end());
        if (e.BaseBitmap)
            s += " " + std::to_string(e.BaseBitmap->width()) + "x" + std::to_string(e.BaseBitmap->height());
        out.push_back(s);
    }
    return out;
}

}  // namespace

// Twelve "load" lines and ten blocks: some pictures are still on disk (their
// blocks are not taken), a copy between them takes no block, one block is not
// a picture, the last two loads have no block and no file. More blocks are
// wanted than the decoders run ahead.
TEST_F(DecodeAheadTest, GivesWhatThePlainReplayGives) {
    PackageSnapshot snapshot;
    snapshot.Lines.push_back("canvas 0 0 100 100");
    for (int i = 0; i < 12; ++i) {
        const std::string name = "p" + std::to_string(i) + ".pic";
        if (i % 3 == 0) MakePicture(name, 7, 7);
        snapshot.Lines.push_back("load " + (Folder() / name).string());
        if (i == 4) snapshot.Lines.push_back("dublicate 0");
        if (i < 10)
            snapshot.Pictures.push_back(Block(i == 7 ? "not a picture" : "PIC " + std::to_string(i + 1) + " 3"));
    }
    const std::string path = (Folder() / "ahead.vesk").string();
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(
        path, EncodePackage(snapshot, [](const PackagePicture& p) { return p.Source->Bytes; }), error));

    RecordingHost plainHost;
    Document plain{Services{codec, renderer, plainHost}};
    InitializeDocument(plain);
    plain.DecodePicturesAhead = false;
    ASSERT_EQ(OpenProjectFile(plain, path), OpenOutcome::Opened);
    ASSERT_EQ(OpenProjectFile(doc, path), OpenOutcome::Opened);
    EXPECT_EQ(Outcome(doc), Outcome(plain));
    EXPECT_EQ(host.Messages, plainHost.Messages);
    ASSERT_EQ(doc.ElementCount, 10);  // twelve loads and a copy, less the unreadable block and the last two
    EXPECT_EQ(Outcome(doc)[1].substr(Outcome(doc)[1].size() - 3), "2x3");  // block 2, its file gone
    EXPECT_EQ(Outcome(doc)[3].substr(Outcome(doc)[3].size() - 3), "7x7");  // the file on disk
    EXPECT_FALSE(doc.EmbeddedDecoder);                                     // let go with the file once the replay ends
}

TEST_F(DecodeAheadTest, BlocksWantedAreTheMissingFilesOfTheLoadsThatHaveBlocks) {
    const std::string kept = MakePicture("kept.pic", 2, 2);
    doc.EmbeddedCount = 3;
    const std::vector<std::string> lines = {"load gone1",    "text x",     "load " + kept,
                                            "  load gone2 ", "load gone3", "loading"};
    EXPECT_EQ(BlocksToDecode(doc, lines), (std::vector<int32_t>{1, 3}));
}

}  // namespace vesk::test
