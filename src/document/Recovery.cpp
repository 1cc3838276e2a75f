/*
 * Keeps crash-recovery copies in a folder, one slot per running editor, and writes them from a
 * worker thread. RecoveryStore claims a slot by creating ID.lock exclusively and holding an flock
 * on it. It writes ID.info and ID.vesk with atomic replacement and treats any package whose lock
 * nobody holds as left over, to be listed, adopted, deleted or set aside. RecoveryWriter holds at
 * most one pending job: Submit and Remove overwrite it, so only the newest is performed. Its
 * thread encodes and writes outside the writer's mutex. The store's own mutex serialises Write,
 * Remove and Adopt between that thread and callers.
 */
#include "document/Recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>

namespace vesk {

namespace {

constexpr const char* kPackageSuffix = ".vesk";
// Upper bound when reading an ID.info back.
constexpr uint64_t kMaxInfoBytes = 64 * 1024;

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// True when a running process holds the lock file (a missing one is held by nobody).
bool LockHeld(const std::string& path) {
    // Any failure to open, including a symlink refused by O_NOFOLLOW, counts as not held.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    // A shared try-lock fails with EWOULDBLOCK only while another open file holds the exclusive
    // lock. When it succeeds, the close releases it again.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool MakeFolders(const std::string& folder) {
    // Creates each prefix that ends before a '/', then the whole path, with mode 0700, accepting
    // ones that exist. For "/a/b" the steps are "/a", then "/a/b". The final stat checks the
    // result really is a directory, since EEXIST is also reported for a plain file.
    for (size_t at = 1; at != std::string::npos;) {
        at = folder.find('/', at + 1);
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string NewSlotId() {
    std::random_device random;
    char id[32];
    // Process id plus eight hex digits of randomness, for example "1234-00ab12cd".
    std::snprintf(id, sizeof id, "%d-%08x", int(::getpid()), unsigned(random()));
    return id;
}

// Lock files of editors that ended without a copy (killed before their
// first write): nobody holds them and no copy needs them. Only old ones go,
// so a lock an editor is creating this moment is never taken for one.
void SweepLocks(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    // Only locks whose modification time is over 60 seconds old are candidates.
    const time_t old = std::time(nullptr) - 60;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!EndsWith(name, ".lock")) continue;
        const std::string lock = folder + '/' + name;
        // Strips ".lock" (5 characters) and adds the package suffix to get the copy this lock
        // would guard.
        const std::string package = lock.substr(0, lock.size() - 5) + kPackageSuffix;
        struct stat st {};
        // A lock whose package exists is kept: LeftCopies and Adopt, Delete or SetAside deal with
        // it together with the copy.
        if (::lstat(lock.c_str(), &st) != 0 || st.st_mtime > old || ::access(package.c_str(), F_OK) == 0) continue;
        if (!LockHeld(lock)) ::unlink(lock.c_str());
    }
    ::closedir(dir);
}

}  // namespace

// Trailing slashes are trimmed, but "/" alone stays.
RecoveryStore::RecoveryStore(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    if (folder_.empty() || !MakeFolders(folder_)) return;
    // Up to 8 fresh IDs are tried. O_EXCL guarantees an existing lock file is never reused, and a
    // slot counts only once its flock is held.
    for (int attempt = 0; attempt < 8 && lock_ < 0; ++attempt) {
        id_ = NewSlotId();
        const int fd = ::open(PathOf(id_, ".lock").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            lock_ = fd;
        else
            ::close(fd);
    }
    // Runs after the claim. This editor's own lock is brand new, so the 60-second rule keeps it.
    SweepLocks(folder_);
}

RecoveryStore::~RecoveryStore() {
    // The file is unlinked while still locked, so no other process can find this ID's lock file
    // existing but unheld.
    if (lock_ < 0) return;
    ::unlink(PathOf(id_, ".lock").c_str());
    ::close(lock_);
}

bool RecoveryStore::Write(const std::vector<uint8_t>& package, const std::string& projectFileName, std::string& error) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!Ok()) {
        error = folder_ + ": the recovery folder cannot be used";
        return false;
    }
    // ID.info is rewritten only on the first write, after Remove, or when the project name
    // changes. It goes before the package, and LeftCopies lists packages only, so a crash between
    // the two writes leaves no copy without its info.
    if (!infoValid_ || infoWritten_ != projectFileName) {
        const std::vector<uint8_t> info(projectFileName.begin(), projectFileName.end());
        if (!WriteFileAtomically(PathOf(id_, ".info"), info, error)) return false;
        infoWritten_ = projectFileName;
        infoValid_ = true;
    }
    return WriteFileAtomically(PathOf(id_, kPackageSuffix), package, error);
}

void RecoveryStore::Remove() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!Ok()) return;
    ::unlink(PathOf(id_, kPackageSuffix).c_str());
    ::unlink(PathOf(id_, ".info").c_str());
    // Forces the next Write to write ID.info again.
    infoValid_ = false;
}

std::vector<RecoveryCopy> RecoveryStore::LeftCopies() const {
    std::vector<RecoveryCopy> copies;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return copies;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Only names ending in the package suffix and containing no ".saving-" are considered.
        if (!EndsWith(name, kPackageSuffix) || name.find(".saving-") != std::string::npos) continue;
        RecoveryCopy copy;
        copy.Id = name.substr(0, name.size() - std::strlen(kPackageSuffix));
        // Skips this editor's own slot, a file named just ".vesk", and copies whose editor still
        // holds the lock.
        if (copy.Id == id_ || copy.Id.empty() || LockHeld(PathOf(copy.Id, ".lock"))) continue;
        copy.PackagePath = PathOf(copy.Id, kPackageSuffix);
        struct stat st {};
        // lstat, so a symlink or anything but a regular file is skipped.
        if (::lstat(copy.PackagePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        copy.SavedAt = int64_t(st.st_mtime);
        std::string error;
        // A missing or unreadable ID.info leaves ProjectFileName empty, like a project never
        // saved.
        if (auto info = ReadWholeFile(PathOf(copy.Id, ".info"), kMaxInfoBytes, error))
            copy.ProjectFileName.assign(info->begin(), info->end());
        copies.push_back(std::move(copy));
    }
    ::closedir(dir);
    // Newest first by modification time. std::sort leaves equal times in no set order.
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.SavedAt > b.SavedAt; });
    return copies;
}

bool RecoveryStore::Adopt(const RecoveryCopy& copy, std::string& error) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!Ok()) {
        error = folder_ + ": the recovery folder cannot be used";
        return false;
    }
    // The info first: a crash in between leaves the copy under its old slot.
    const std::vector<uint8_t> info(copy.ProjectFileName.begin(), copy.ProjectFileName.end());
    if (!WriteFileAtomically(PathOf(id_, ".info"), info, error)) return false;
    infoWritten_ = copy.ProjectFileName;
    infoValid_ = true;
    // rename moves the package into this slot in one step, within the same folder.
    if (::rename(copy.PackagePath.c_str(), PathOf(id_, kPackageSuffix).c_str()) != 0) {
        error = copy.PackagePath + ": " + std::strerror(errno);
        return false;
    }
    ::unlink(PathOf(copy.Id, ".info").c_str());
    ::unlink(PathOf(copy.Id, ".lock").c_str());
    return true;
}

void RecoveryStore::Delete(const RecoveryCopy& copy) const {
    // Takes no mutex and touches only the left copy's files, never this slot's.
    for (const char* suffix : {kPackageSuffix, ".info", ".lock"}) ::unlink(PathOf(copy.Id, suffix).c_str());
}

std::string RecoveryStore::SetAside(const RecoveryCopy& copy) const {
    // The new name no longer ends in ".vesk", so LeftCopies stops listing it. Its lock is removed
    // as well.
    std::string aside = copy.PackagePath + ".damaged";
    ::rename(copy.PackagePath.c_str(), aside.c_str());
    ::unlink(PathOf(copy.Id, ".lock").c_str());
    return aside;
}

// ----- the worker -----

RecoveryWriter::RecoveryWriter(RecoveryStore& store, PictureCodec& codec)
    : store_(store), codec_(codec), thread_([this] { Run(); }) {}

// stopping_ is set under the mutex so Run cannot check its predicate and then miss the
// notification.
RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RecoveryWriter::Submit(PackageSnapshot snapshot, std::string projectFileName) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Overwrites any job not yet taken, so a snapshot submitted earlier is dropped unwritten.
        pending_ = Job{false, std::move(snapshot), std::move(projectFileName)};
    }
    wake_.notify_all();
}

void RecoveryWriter::Remove() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // A removal likewise replaces a waiting write.
        pending_ = Job{true, {}, {}};
    }
    wake_.notify_all();
}

void RecoveryWriter::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A job Run has taken but not finished keeps busy_ set, so waiting covers it too.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

RecoveryWriter::Stats RecoveryWriter::GetStats() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return stats_;
}

void RecoveryWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // The predicate lets a pending job through even when stopping, so the last submitted job
        // is performed before the thread ends.
        if (!pending_) return;  // stopping with nothing left to do
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        // The mutex is released during Perform, so Submit and Remove never wait for encoding or
        // disk writes.
        lock.unlock();
        Perform(job);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void RecoveryWriter::Perform(Job& job) {
    if (job.Remove) {
        store_.Remove();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const int encodedBefore = stats_.Encoded;  // only this thread changes Encoded
    // The document's own encodings when it shares them, so that a save
    // reuses what a copy encoded and the other way round. One thread: the
    // copy is background work.
    EncodedPictures* cache = job.Snapshot.Encoded ? job.Snapshot.Encoded.get() : &encoded_;
    // One encoding thread for a copy.
    const PreparedPayloads payloads = PreparePayloads(job.Snapshot, codec_, cache, 1);
    const std::vector<uint8_t> package = EncodePackage(job.Snapshot, payloads);
    const int encoded = payloads.Encoded;
    std::string error;
    const bool written = store_.Write(package, job.ProjectFileName, error);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Stats are updated under the mutex for GetStats. LastError becomes whatever Write left in
    // `error`.
    std::lock_guard<std::mutex> guard(mutex_);
    stats_.Encoded = encodedBefore + encoded;
    stats_.LastWriteMs = ms;
    if (written) ++stats_.Writes;
    stats_.LastError = error;
}

}  // namespace vesk
