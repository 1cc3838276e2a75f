#pragma once
// Checks a font file's structure before Qt's font engine sees it: a
// TrueType or OpenType font (or a collection of them) whose table directory
// lies within the file and holds the tables a text drawing reads.
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// Empty when `bytes` is a font file of a kind that may be handed to Qt; else
// why not ("a WOFF file; ...", "the table directory ends past the file").
std::string FontFileProblem(const std::vector<uint8_t>& bytes);

}  // namespace vesk
