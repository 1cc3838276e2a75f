// The recovery store (slots owned by live processes) and its writer thread.
#include <sys/wait.h>
#include <unistd.h>

#include "Fixture.h"
#include "document/Describe.h"
#include "document/Project.h"
#include "document/Recovery.h"

namespace vesk::test {

namespace fs = std::filesystem;

// Counts the pictures it encodes.
class CountingCodec : public FakeCodec {
public:
    std::vector<uint8_t> EncodePng(const Picture& p) override {
        ++encoded;
        return FakeCodec::EncodePng(p);
    }
    int encoded = 0;
};

struct Recovery : DocTest {
    std::string Store() { return (Folder() / "state" / "recovery").string(); }
    std::vector<uint8_t> Package() {
        return EncodePackage(SnapshotForPackage(doc),
                             [this](const PackagePicture& p) { return PicturePayload(codec, p); });
    }
};

TEST_F(Recovery, CopiesOfLiveEditorsAreNeverListedLeftOnesAre) {
    Exec({"text unsaved"});
    auto mine = std::make_unique<RecoveryStore>(Store());
    ASSERT_TRUE(mine->Ok());
    std::string error;
    ASSERT_TRUE(mine->Write(Package(), "/work/poster.vesk", error)) << error;
    RecoveryStore other(Store());
    EXPECT_TRUE(other.LeftCopies().empty());  // the first editor is running

    // An editor in another process that died with a copy (its lock went with it).
    if (const pid_t child = ::fork(); child == 0) {
        RecoveryStore dying(Store());
        std::string e;
        dying.Write(Package(), "", e);
        ::_exit(0);  // no destructors: as after a kill
    } else {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    auto left = other.LeftCopies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].ProjectFileName, "");

    mine.reset();  // gives the slot up without removing the copy: as a crash would
    left = other.LeftCopies();
    ASSERT_EQ(left.size(), 2u);
    const auto poster = std::find_if(left.begin(), left.end(),
                                     [](const RecoveryCopy& c) { return c.ProjectFileName == "/work/poster.vesk"; });
    ASSERT_NE(poster, left.end());
    EXPECT_GT(poster->SavedAt, 0);

    // Opening the copy gives the document back.
    Document reopened{Services{codec, renderer, host}};
    InitializeDocument(reopened);
    ASSERT_EQ(OpenProjectFile(reopened, poster->PackagePath), OpenOutcome::Opened);
    EXPECT_EQ(reopened.Elements[0].Source, "unsaved");

    ASSERT_TRUE(other.Adopt(*poster, error)) << error;
    EXPECT_TRUE(fs::exists(other.PackagePath()));
    other.Delete(other.LeftCopies().at(0));
    EXPECT_TRUE(other.LeftCopies().empty());
    other.Remove();
    EXPECT_FALSE(fs::exists(other.PackagePath()));
}

TEST_F(Recovery, LeftCopiesComeNewestFirst) {
    // Three editors that died, their copies written an hour, a day and a
    // minute ago, in an order the folder does not follow.
    const std::pair<const char*, std::chrono::minutes> ages[] = {
        {"/hour.vesk", std::chrono::minutes(60)},
        {"/day.vesk", std::chrono::minutes(24 * 60)},
        {"/minute.vesk", std::chrono::minutes(1)},
    };
    for (const auto& [project, age] : ages) {
        RecoveryStore dead(Store());
        std::string error;
        ASSERT_TRUE(dead.Write(Package(), project, error)) << error;
        const fs::path copy = dead.PackagePath();
        fs::last_write_time(copy, fs::last_write_time(copy) - age);
    }
    RecoveryStore store(Store());
    std::vector<std::string> order;
    for (const RecoveryCopy& copy : store.LeftCopies()) order.push_back(copy.ProjectFileName);
    EXPECT_EQ(order, (std::vector<std::string>{"/minute.vesk", "/hour.vesk", "/day.vesk"}));
}

TEST_F(Recovery, OldLocksOfEditorsThatDiedWithoutACopyAreSwept) {
    fs::create_directories(Store());
    const fs::path stale = fs::path(Store()) / "1-dead.lock", fresh = fs::path(Store()) / "2-starting.lock";
    const fs::path withCopy = fs::path(Store()) / "3-left.lock";
    for (const fs::path& p : {stale, fresh, withCopy}) std::ofstream(p) << "";
    std::ofstream(fs::path(Store()) / "3-left.vesk") << "";
    for (const fs::path& p : {stale, withCopy}) fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(1));
    RecoveryStore store(Store());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));     // may be an editor taking its slot right now
    EXPECT_TRUE(fs::exists(withCopy));  // its copy is still to be offered
}

TEST_F(Recovery, DamagedCopiesAreSetAside) {
    {
        RecoveryStore dead(Store());
        std::string error;
        ASSERT_TRUE(dead.Write({'j', 'u', 'n', 'k', '!', '!', '!'}, "/p.vesk", error));
    }
    RecoveryStore store(Store());
    const auto left = store.LeftCopies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(OpenProjectFile(doc, left[0].PackagePath), OpenOutcome::Failed);
    const std::string aside = store.SetAside(left[0]);
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(store.LeftCopies().empty());
}

TEST_F(Recovery, WriterEncodesOnlyPicturesNotInTheLastCopy) {
    CountingCodec counting;
    const std::string a = MakePicture("a.png", 3, 3), b = MakePicture("b.png", 4, 4);
    Exec({("load " + a).c_str()});
    RecoveryStore store(Store());
    {
        RecoveryWriter writer(store, counting);
        writer.Submit(SnapshotForPackage(doc), "");
        writer.WaitIdle();
        EXPECT_EQ(counting.encoded, 1);
        Exec({("load " + b).c_str(), "move 5 5"});
        writer.Submit(SnapshotForPackage(doc), "/x.vesk");
        writer.WaitIdle();
        EXPECT_EQ(counting.encoded, 2);  // a.png came from the earlier copy
        const auto stats = writer.GetStats();
        EXPECT_EQ(stats.Writes, 2);
        EXPECT_TRUE(stats.LastError.empty());
    }
    // The copy is the document: it opens to the same description.
    std::vector<std::string> expected, got;
    DescribeDocument(doc, expected);
    fs::remove(a), fs::remove(b);  // the pictures come from the copy's blocks
    Document reopened{Services{codec, renderer, host}};
    InitializeDocument(reopened);
    ASSERT_EQ(OpenProjectFile(reopened, store.PackagePath()), OpenOutcome::Opened);
    DescribeDocument(reopened, got);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(reopened.Elements[1].BaseBitmap->width(), 4);

    RecoveryWriter writer(store, counting);
    writer.Remove();
    writer.WaitIdle();
    EXPECT_FALSE(fs::exists(store.PackagePath()));
}

}  // namespace vesk::test
