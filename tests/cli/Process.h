#pragma once
// Runs a shell command as a user would and keeps what it printed and its status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct Result {
    int status = -1;
    std::string out;
};

inline Result Capture(const std::string& command) {
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}
