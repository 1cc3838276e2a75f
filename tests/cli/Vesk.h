#pragma once
// Runs the real `vesk` binary as a user does: arguments, standard input, and
// what it prints on standard output and standard error, with its status.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vesk::test {

struct Result {
    int status = -1;
    std::string out, err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder for one test, removed afterwards.
struct Scratch {
    std::filesystem::path dir;
    explicit Scratch(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / ("vesk-cli-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

// A shell command line run in `cwd` with the built `vesk` first on PATH.
inline Result Shell(const std::string& command, const std::string& input = "", const std::string& cwd = "") {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-cli-io-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteFile(dir / "stdin", input);
    const std::string full = std::string("cd '") + (cwd.empty() ? dir.string() : cwd) + "' && export PATH='" +
                             VESK_BIN_DIR + "':\"$PATH\" QT_QPA_PLATFORM=offscreen && (\n" + command + "\n) < '" +
                             (dir / "stdin").string() + "' > '" + (dir / "stdout").string() + "' 2> '" +
                             (dir / "stderr").string() + "'";
    Result r;
    const int raw = std::system(full.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(dir / "stdout");
    r.err = ReadFile(dir / "stderr");
    return r;
}

// `vesk <args>`.
inline Result Vesk(const std::string& args, const std::string& input = "", const std::string& cwd = "") {
    return Shell("vesk " + args, input, cwd);
}

// A small red square picture at `path` (relative to `dir`), made by vesk itself.
inline bool MakePicture(const std::filesystem::path& dir, const std::string& path) {
    WriteFile(dir / (path + ".vsk"), "canvas 0 0 20 20\ncreate 4 0 0 20 20 0 255 0 0\n");
    return Vesk("export '" + path + ".vsk' '" + path + "'", "", dir.string()).status == 0;
}

}  // namespace vesk::test
