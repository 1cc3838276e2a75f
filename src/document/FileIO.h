#pragma once
// Small file helpers of the engine: whole-file reads with a size cap, and
// writes that never leave a half-written file behind.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

bool IsRegularFile(const std::string& path);

// The whole file, or nothing with `error` set (missing, unreadable, larger than maxBytes).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes, std::string& error);

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`, so the old file survives any failure. False with `error` set.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// The file-name part of a path (after the last '/' or '\').
std::string FileNamePart(const std::string& path);

// Position of `needle` in `text` ignoring ASCII letter case, or npos.
size_t FindIgnoringCase(const std::string& text, const std::string& needle);

}  // namespace vesk
