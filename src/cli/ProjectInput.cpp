/*
 * Checks a named project path, and copies standard input into a temporary file with no name so it
 * can be opened by path like any project file. Read makes that file and copies input into it in 64
 * KiB blocks, up to 2 GiB. It returns an object that owns the descriptor. Path gives the
 * /proc/self/fd path, which works while the object lives, and the destructor closes the
 * descriptor.
 */
#include "cli/ProjectInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "document/FileIO.h"

namespace vesk::cli {

namespace {

// As large as a project file may be (the engine refuses larger ones unread).
constexpr uint64_t kMaxInputBytes = uint64_t(1) << 31;

// A file in the temporary folder that no name leads to: it goes with the
// process, however that ends.
int UnnamedTemporaryFile(std::string& error) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    // An error from temp_directory_path is not reported; /tmp is used instead.
    const std::string dir = ec ? std::string("/tmp") : folder.string();
    // O_TMPFILE makes a file with no name in dir, and mode 0600 keeps it to the user.
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // File systems without unnamed files: a named one, removed at once.
    std::string name = dir + "/vesk-input-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot make a temporary file in " + dir + ": " + std::strerror(errno);
        return -1;
    }
    ::unlink(name.c_str());
    return fd;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // EINTR retries the write; a zero-byte write counts as failure, so the loop cannot spin
        // forever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

std::string NotAFile(const std::string& path, const std::string& noun) {
    const std::string problem = RegularFileProblem(path);
    // Compares against strerror's text, so that RegularFileProblem's message for ENOENT or ENOTDIR
    // becomes "no such NOUN".
    if (problem == std::strerror(ENOENT) || problem == std::strerror(ENOTDIR)) return "no such " + noun;
    return problem;
}

std::optional<StandardInputFile> StandardInputFile::Read(std::string& error) {
    const int fd = UnnamedTemporaryFile(error);
    if (fd < 0) return std::nullopt;
    StandardInputFile file(fd);
    std::vector<char> buffer(size_t(1) << 16);
    uint64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read standard input: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        total += uint64_t(n);
        // Checked before the block is written, so the file never holds more than the limit:
        // 2147483648 bytes pass, one more fails. The message prints kMaxInputBytes >> 30, which is
        // 2.
        if (total > kMaxInputBytes) {
            error = "standard input holds more than " + std::to_string(kMaxInputBytes >> 30) +
                    " GiB, more than a project may";
            return std::nullopt;
        }
        if (!WriteAll(fd, buffer.data(), size_t(n))) {
            error = std::string("cannot keep standard input in a temporary file: ") + std::strerror(errno);
            return std::nullopt;
        }
    }
    return file;
}

// The moved-from object is left with -1, so only one destructor closes the descriptor.
StandardInputFile::StandardInputFile(StandardInputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

StandardInputFile::~StandardInputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string StandardInputFile::Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

}  // namespace vesk::cli
