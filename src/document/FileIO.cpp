#include "document/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace vesk {

namespace {

std::string SystemError(const std::string& path, int error) { return path + ": " + std::strerror(error); }

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `path` still names the file open as `fd`.
bool StillNamed(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

// Removes every "NAME.saving-*" beside `target` that no running save holds:
// the leftovers of saves that were killed.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = FileNamePart(target) + ".saving-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = folder + "/" + name;
        const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        // A save holds its temporary's lock until the rename: one whose lock
        // can be taken belongs to no running save.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, path))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// Creates "TARGET.saving-PID-N" and takes its lock before anyone else can
// (a cleaner that took it first removes the file: another name is tried).
// The descriptor, or -1 with errno set.
int CreateHeldTemporary(const std::string& target, std::string& temp) {
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = target + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000);
        const int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillNamed(fd, temp)) return fd;
        } else if (errno != EWOULDBLOCK) {
            return fd;  // a file system without locks: the save runs unheld
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// "PATH: reason", naming the folder where it is what refuses the save: the
// new file is made in the folder and renamed over the old one, so a file
// that may be written still needs a folder that may be.
std::string FolderError(const std::string& path, const std::string& folder, int error) {
    if (error != EACCES && error != EPERM) return SystemError(path, error);
    std::string shown = folder;
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        shown = real;
        std::free(real);
    }
    return SystemError(path, error) + " by the folder " + shown +
           " (a save writes the new file there and renames it over the old one)";
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::min<size_t>(size, size_t(1) << 30));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);  // the rename is done; a folder that cannot be flushed keeps it anyway
    ::close(fd);
}

}  // namespace

bool IsRegularFile(const std::string& path) { return !path.empty() && RegularFileProblem(path).empty(); }

std::string RegularFileProblem(const std::string& path) {
    struct stat st {};
    if (path.empty()) return std::strerror(ENOENT);
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    return S_ISREG(st.st_mode) ? std::string() : std::string(kNotRegularFile);
}

std::optional<InputFile> InputFile::Open(const std::string& path, std::string& error) {
    const std::string problem = RegularFileProblem(path);
    if (!problem.empty()) {
        error = path + ": " + problem;
        return std::nullopt;
    }
    // Non-blocking, so that a FIFO swapped in after the check cannot hang the open.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = SystemError(path, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": " + kNotRegularFile;
        ::close(fd);
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return InputFile(fd, uint64_t(st.st_size), path);
}

InputFile::InputFile(InputFile&& other) noexcept : fd_(other.fd_), size_(other.size_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool InputFile::ReadAt(uint64_t offset, size_t count, uint8_t* out, std::string& error) const {
    while (count > 0) {
        const ssize_t n = ::pread(fd_, out, std::min<size_t>(count, size_t(1) << 30), off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError(path_, errno);
            return false;
        }
        if (n == 0) {
            error = path_ + ": the file ended early (it changed while it was read)";
            return false;
        }
        out += n;
        offset += uint64_t(n);
        count -= size_t(n);
    }
    return true;
}

std::optional<std::vector<uint8_t>> InputFile::ReadBlock(uint64_t offset, uint64_t count, uint64_t maxBytes,
                                                         std::string& error) const {
    if (count > maxBytes) {
        error = path_ + ": a block of " + std::to_string(count) + " bytes is larger than the limit of " +
                std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    if (!ReadAt(offset, bytes.size(), bytes.data(), error)) return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes, std::string& error) {
    auto file = InputFile::Open(path, error);
    if (!file) return std::nullopt;
    if (file->Size() > maxBytes) {
        error = path + ": the file is too large (" + std::to_string(file->Size()) + " bytes)";
        return std::nullopt;
    }
    return file->ReadBlock(0, file->Size(), maxBytes, error);
}

std::string SaveTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        std::vector<char> link(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || size_t(n) >= link.size()) return target;
        const std::string next(link.data(), size_t(n));
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    return target;  // a loop of links: the write fails with the system's reason
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error,
                         Keeping keeping) {
    const std::string target = SaveTarget(path);
    struct stat old {};
    const bool existed = ::lstat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) {
        error = SystemError(path, errno);
        return false;
    }
    if (existed && S_ISLNK(old.st_mode)) {  // links that never end: the rename would replace the link
        error = SystemError(path, ELOOP);
        return false;
    }
    if (existed && !S_ISREG(old.st_mode)) {
        error = path + ": " + kNotRegularFile;
        return false;
    }
    RemoveStaleTemporaries(target);

    std::string temp;
    int fd = CreateHeldTemporary(target, temp);
    if (fd < 0) {
        error = FolderError(path, FolderOf(target), errno);
        return false;
    }
    auto fail = [&](int code, bool byFolder = false) {
        ::close(fd);
        ::unlink(temp.c_str());
        error = byFolder ? FolderError(path, FolderOf(target), code) : SystemError(path, code);
        return false;
    };
    if (existed) {
        if (::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
        if (old.st_gid != ::getegid()) (void)::fchown(fd, uid_t(-1), old.st_gid);  // allowed only in its groups
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) return fail(errno);
    if ((keeping == Keeping::Work || existed) && ::fsync(fd) != 0) return fail(errno);
    if (keeping == Keeping::Output && !existed) {
        // Data not flushed can still fail at its closing (a network file
        // system's, a full quota): it is closed here, before the rename,
        // through a second descriptor that keeps the temporary's lock.
        const int held = ::dup(fd);
        if (held < 0) return fail(errno);
        if (::close(fd) != 0) {
            const int code = errno;
            fd = held;
            return fail(code);
        }
        fd = held;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno, true);
    ::close(fd);
    if (keeping == Keeping::Work) SyncFolder(FolderOf(target));
    return true;
}

std::string FileNamePart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

size_t FindIgnoringCase(const std::string& text, const std::string& needle) {
    auto lower = [](unsigned char c) { return char(std::tolower(c)); };
    std::string t(text), n(needle);
    std::transform(t.begin(), t.end(), t.begin(), lower);
    std::transform(n.begin(), n.end(), n.begin(), lower);
    return t.find(n);
}

}  // namespace vesk
