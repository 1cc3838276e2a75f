#pragma once
// Runs a program as a benchmark's subject and reports what it used.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace vesk::bench {

struct Usage {
    long PeakKiB = -1;      // -1: the program failed
    double CpuSeconds = 0;  // user and system, the program's own processes included
};

// Runs a program in `dir` and waits for it.
inline Usage Spawn(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    std::filesystem::current_path(back);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {usage.ru_maxrss, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

}  // namespace vesk::bench
