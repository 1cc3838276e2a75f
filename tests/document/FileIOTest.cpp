// Saves that keep what the user had (links, permissions, leftovers, reasons)
// and project reads that hold only the blocks they use.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "Fixture.h"
#include "document/Describe.h"
#include "document/FileIO.h"
#include "document/Project.h"

namespace vesk::test {

namespace fs = std::filesystem;
using SafeFiles = DocTest;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Header(int64_t payload, const char* name = "VESK project    ") {
    std::string header(128, '\0');
    header.replace(0, 16, name);
    for (int i = 0; i < 8; ++i) header[size_t(24 + i)] = char(uint64_t(payload) >> (8 * i) & 0xff);
    return header;
}

// Gives the file a group other than the one new files get, where the process
// may: any group for root, else one of its supplementary groups; -1 when none.
gid_t OtherGroup(const fs::path& file) {
    std::vector<gid_t> candidates = {gid_t(4242)};
    std::vector<gid_t> mine(size_t(std::max(0, ::getgroups(0, nullptr))));
    if (!mine.empty()) mine.resize(size_t(::getgroups(int(mine.size()), mine.data())));
    candidates.insert(candidates.end(), mine.begin(), mine.end());
    for (const gid_t g : candidates)
        if (g != ::getegid() && ::chown(file.c_str(), uid_t(-1), g) == 0) return g;
    return gid_t(-1);
}

// What `run` returns when run by a user without privileges, since root
// passes every permission check: in a child process that drops to "nobody"
// when this one is root. Nothing when no such user can be taken.
std::optional<std::string> Unprivileged(const std::function<std::string()>& run) {
    if (::geteuid() != 0) return run();
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const std::string text = run();
        const bool sent = ::write(out[1], text.data(), text.size()) == ssize_t(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

}  // namespace

// Every way the editor writes a file goes through the same safe path.
struct Writer {
    const char* name;
    std::function<bool(Document&, const std::string&)> write;
};
const Writer kWriters[] = {
    {"project", [](Document& d, const std::string& p) { return SaveProject(d, p); }},
    {"log", [](Document& d, const std::string& p) { return SaveHistoryLog(d, p); }},
    {"output",  // as exports write, flushed only where they replace a file
     [](Document&, const std::string& p) {
         const std::string text = "text hello";
         std::string error;
         return WriteFileAtomically(p, std::vector<uint8_t>(text.begin(), text.end()), error, Keeping::Output);
     }},
};

TEST_F(SafeFiles, SavingThroughALinkUpdatesItsTargetAndKeepsModeAndGroup) {
    Exec({"text hello"});
    doc.History = {"text hello"};
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const fs::path real = Folder() / "real" / (std::string(w.name) + ".vesk");
        fs::create_directories(real.parent_path());
        std::ofstream(real) << "old";
        ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
        const gid_t group = OtherGroup(real);
        const fs::path link = Folder() / (std::string(w.name) + "-link.vesk");
        fs::create_symlink(fs::path("real") / real.filename(), link);

        ASSERT_TRUE(w.write(doc, link.string())) << (host.Messages.empty() ? "" : host.Messages.back());
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(Slurp(real).find("text hello"), std::string::npos);
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        if (group != gid_t(-1)) {
            EXPECT_EQ(st.st_gid, group);
        }
        for (const std::string& name : Names(real.parent_path()))
            EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;  // no temporary left
    }
}

TEST_F(SafeFiles, ADanglingLinkCreatesItsTarget) {
    const fs::path link = Folder() / "p.vesk";
    fs::create_symlink("made.vesk", link);
    ASSERT_TRUE(SaveProject(doc, link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_regular_file(Folder() / "made.vesk"));
}

TEST_F(SafeFiles, TemporariesNoSaveHoldsAreRemovedHeldAndOtherOnesKept) {
    const fs::path target = Folder() / "p.vesk";
    auto temp = [&](const std::string& name) {
        const fs::path p = Folder() / name;
        std::ofstream(p) << "partial";
        return p;
    };
    const fs::path dead = temp("p.vesk.saving-12345-1");  // a killed save's, of this very second
    const fs::path held = temp("p.vesk.saving-12345-3");
    const fs::path other = temp("q.vesk.saving-12345-4");  // another target's
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // a save in progress holds its temporary
    ASSERT_TRUE(SaveProject(doc, target.string()));
    ::close(fd);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(other));
}

// Saves of one file running at once clear each other's leftovers but never
// a temporary another save is writing.
TEST_F(SafeFiles, SavesOfOneFileAtOnceNeverRemoveEachOthersTemporaries) {
    const std::string target = (Folder() / "busy.vesk").string();
    const std::vector<uint8_t> bytes(16 * 1024, 'x');
    std::atomic<int> failures{0};
    std::string firstError;
    std::mutex errorMutex;
    std::vector<std::thread> savers;
    for (int t = 0; t < 4; ++t)
        savers.emplace_back([&] {
            for (int i = 0; i < 60; ++i) {
                std::string error;
                if (WriteFileAtomically(target, bytes, error, Keeping::Output)) continue;
                ++failures;
                std::lock_guard<std::mutex> guard(errorMutex);
                if (firstError.empty()) firstError = error;
            }
        });
    for (std::thread& saver : savers) saver.join();
    EXPECT_EQ(failures, 0) << firstError;
    EXPECT_EQ(Names(Folder()), std::vector<std::string>{"busy.vesk"});
}

TEST_F(SafeFiles, SomethingThatIsNoRegularFileIsNeitherReadNorReplaced) {
    const fs::path fifo = Folder() / "pipe.vesk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = Folder() / "folder.vesk";
    fs::create_directories(folder);
    for (const fs::path& p : {fifo, folder, fs::path("/dev/null")}) {
        SCOPED_TRACE(p.string());
        host.Messages.clear();
        // A FIFO opened for reading would wait for a writer: this returns at once.
        EXPECT_EQ(OpenProjectFile(doc, p.string()), OpenOutcome::Failed);
        ASSERT_EQ(host.Messages.size(), 1u);
        EXPECT_NE(host.Messages[0].find("not a regular file"), std::string::npos) << host.Messages[0];
        if (p.extension() != ".vesk") continue;
        EXPECT_FALSE(SaveProject(doc, p.string()));
        EXPECT_NE(host.Messages.back().find("not a regular file"), std::string::npos) << host.Messages.back();
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder));
    // Only a missing file is a new project; any other reason is told.
    fs::create_symlink("loop-b.vesk", Folder() / "loop-a.vesk");
    fs::create_symlink("loop-a.vesk", Folder() / "loop-b.vesk");
    EXPECT_EQ(OpenProjectFile(doc, (Folder() / "loop-a.vesk").string()), OpenOutcome::Failed);
    EXPECT_NE(host.Messages.back().find("Too many levels of symbolic links"), std::string::npos);
    // A save through the loop fails for the same reason and leaves the links.
    EXPECT_FALSE(SaveProject(doc, (Folder() / "loop-a.vesk").string()));
    EXPECT_NE(host.Messages.back().find("Too many levels of symbolic links"), std::string::npos)
        << host.Messages.back();
    EXPECT_TRUE(fs::is_symlink(Folder() / "loop-a.vesk"));
    EXPECT_TRUE(fs::is_symlink(Folder() / "loop-b.vesk"));
}

TEST_F(SafeFiles, FailedWritesCarryTheSystemsReason) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((Folder() / "no" / "x").string(), {1, 2}, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_EQ(error.find("folder"), std::string::npos) << error;

    // A file anyone may write in a folder nobody may: the folder is named.
    const fs::path locked = Folder() / "locked";
    fs::create_directories(locked);
    std::ofstream(locked / "p.vesk") << "old";
    ASSERT_EQ(::chmod((locked / "p.vesk").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
    const auto refused = Unprivileged([&] {
        std::string why;
        return WriteFileAtomically((locked / "p.vesk").string(), {1, 2}, why) ? std::string("saved") : why;
    });
    ::chmod(locked.c_str(), 0755);
    if (!refused) GTEST_SKIP() << "no user without privileges to run the save as";
    EXPECT_NE(refused->find("Permission denied"), std::string::npos) << *refused;
    EXPECT_NE(refused->find("folder " + fs::canonical(locked).string()), std::string::npos) << *refused;
    EXPECT_EQ(Slurp(locked / "p.vesk"), "old");
}

// A sparse package of 1.9 GB whose second block claims nearly all of it: the
// project opens from its headers and text, without reading the block.
TEST_F(SafeFiles, AHugeSparsePackageOpensQuicklyInLittleMemory) {
    const std::string text = "canvas 0 0 100 100\r\nload /nowhere/gone.pic\r\ntext after\r\n";
    const int64_t total = int64_t(1900) << 20;
    const int64_t block = total - 2 * 128 - int64_t(text.size());
    const fs::path path = Folder() / "sparse.vesk";
    std::ofstream(path, std::ios::binary) << Header(int64_t(text.size())) << text << Header(block, "                ");
    fs::resize_file(path, uint64_t(total));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenProjectFile(doc, path.string()), OpenOutcome::Opened);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(doc.ElementCount, 1);  // the picture was refused, the text kept
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak kB";  // this test runs as its own process

    // The same file announcing its whole size as command text is refused.
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << Header(total - 128);
    EXPECT_EQ(OpenProjectFile(doc, path.string()), OpenOutcome::Failed);
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak kB";
}

TEST_F(SafeFiles, PictureBlocksAreReadOnlyForPicturesThatAreGone) {
    const std::string a = MakePicture("a.pic", 3, 3), b = MakePicture("b.pic", 4, 4);
    Exec({("load " + a).c_str(), ("load " + b).c_str()});
    const std::string path = (Folder() / "two.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    fs::remove(b);
    // The first block is broken; it is never read, because a.pic still exists.
    std::string bytes = Slurp(path);
    const size_t first = bytes.find("PIC 3 3");
    ASSERT_NE(first, std::string::npos);
    bytes.replace(first, 7, "garbage");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(OpenProjectFile(doc, path), OpenOutcome::Opened);
    ASSERT_EQ(doc.ElementCount, 2);
    EXPECT_EQ(E(0).BaseBitmap->width(), 3);
    EXPECT_EQ(E(1).BaseBitmap->width(), 4);
    EXPECT_EQ(doc.EmbeddedFile, nullptr);  // the package is closed after the replay
}

TEST_F(SafeFiles, BoxesBeyondThe32BitRangeReopenAsSaved) {
    Exec({"create 4 0 0 600 900 0 255 1 0", "move 2147483600 2147483000"});
    std::vector<std::string> saved;
    DescribeDocument(doc, saved);
    const std::string path = (Folder() / "edge.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    ASSERT_EQ(OpenProjectFile(doc, path), OpenOutcome::Opened);
    std::vector<std::string> reopened;
    DescribeDocument(doc, reopened);
    EXPECT_EQ(reopened, saved);
    EXPECT_NE(saved[1].find(" 2147483647 "), std::string::npos) << saved[1];
}

}  // namespace vesk::test
