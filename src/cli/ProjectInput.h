#pragma once
// Where a project comes from: a file named on the command line, checked
// before it is read, or standard input ("-"), kept in a file of its own
// while it is opened.
#include <optional>
#include <string>

namespace vesk::cli {

// Why `path` cannot be opened as a NOUN ("project", "template", ...):
// "no such NOUN" when nothing is there, "not a regular file" for a folder,
// FIFO, device or socket, else the system's reason; empty for a file.
std::string NotAFile(const std::string& path, const std::string& noun);

// Standard input copied into an unnamed temporary file, so that it opens
// as any project file does (a package is read block by block, at any
// offset). At most as many bytes as a project file may hold are taken.
class StandardInputFile {
public:
    // Nothing, with `error` set, when standard input cannot be read or
    // copied, or holds more than a project may.
    static std::optional<StandardInputFile> Read(std::string& error);
    StandardInputFile(StandardInputFile&& other) noexcept;
    StandardInputFile& operator=(StandardInputFile&&) = delete;
    StandardInputFile(const StandardInputFile&) = delete;
    ~StandardInputFile();

    // A path that opens the copy while this object lives.
    std::string Path() const;

private:
    explicit StandardInputFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace vesk::cli
