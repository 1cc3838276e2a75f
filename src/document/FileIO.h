#pragma once
// Small file helpers of the engine: reads that take only the bytes asked for,
// with size caps, and writes that never leave a half-written file behind.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

inline constexpr const char* kNotRegularFile = "not a regular file";

bool IsRegularFile(const std::string& path);

// Why `path` cannot be read as a file: empty when it is a regular file (or a
// link to one), "not a regular file" for a folder, FIFO, device or socket,
// otherwise the system's reason ("No such file or directory", ...).
std::string RegularFileProblem(const std::string& path);

// A regular file open for reading at any offset. Opening refuses anything
// that is not a regular file without ever reading from it.
class InputFile {
public:
    // Nothing, with `error` set to "PATH: reason", when the file cannot be opened.
    static std::optional<InputFile> Open(const std::string& path, std::string& error);
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    uint64_t Size() const { return size_; }
    const std::string& Path() const { return path_; }
    // Exactly `count` bytes from `offset` into `out`; false with `error` set
    // when the file ends earlier or cannot be read.
    bool ReadAt(uint64_t offset, size_t count, uint8_t* out, std::string& error) const;
    // `count` bytes from `offset` as a new buffer; nothing, with `error` set,
    // when `count` exceeds `maxBytes` or the bytes cannot be read.
    std::optional<std::vector<uint8_t>> ReadBlock(uint64_t offset, uint64_t count, uint64_t maxBytes,
                                                  std::string& error) const;

private:
    InputFile(int fd, uint64_t size, std::string path) : fd_(fd), size_(size), path_(std::move(path)) {}
    int fd_ = -1;
    uint64_t size_ = 0;
    std::string path_;
};

// The whole file, or nothing with `error` set (missing, not a regular file,
// unreadable, larger than maxBytes).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes, std::string& error);

// The file a save to `path` really writes: `path` with every symbolic link of
// its last part followed (a dangling link gives the file it would create).
std::string SaveTarget(const std::string& path);

// How far a write goes to have its file on the disk before it returns.
enum class Keeping {
    // The user's work (projects, recovery copies, the log): the data is
    // flushed before the rename and the folder after it, so the new file is
    // there whatever happens once the write has returned.
    Work,
    // Files made from the work (exports and their pages), which can be made
    // again: the data is flushed only when it replaces a file, so that a
    // power cut can never leave a replaced file empty or torn, and the folder
    // is left to the system (after a power cut it may show the old file).
    Output,
};

// Replaces the file at `path` by `bytes` so that any failure, a kill or a
// power cut leaves either the old file or the new one:
// - a symbolic link stays a link and the file it points to is replaced;
// - an existing file keeps its permissions and, where allowed, its group;
// - the data goes to "NAME.saving-PID-N" beside the target, is flushed to
//   disk (see Keeping), renamed over the target, and for the user's work the
//   folder is flushed after it;
// - a save holds its temporary's lock (flock) until the rename; temporaries
//   of the same target whose lock can be taken were left by saves that died
//   and are removed first.
// False with `error` set to "PATH: the system's reason" (a loop of links
// gives "Too many levels of symbolic links"); where the folder refuses the
// new file or the rename, the message names the folder.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error,
                         Keeping keeping = Keeping::Work);

// The file-name part of a path (after the last '/' or '\').
std::string FileNamePart(const std::string& path);

// Position of `needle` in `text` ignoring ASCII letter case, or npos.
size_t FindIgnoringCase(const std::string& text, const std::string& needle);

}  // namespace vesk
