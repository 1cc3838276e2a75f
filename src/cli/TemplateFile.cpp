/*
 * Reads a batch template once and makes one project's bytes per CSV row. Read keeps a plain text
 * project whole as the command text; for a package it first walks every block header to check each
 * block fits in the file, then splits the bytes into the first block's header, that block's
 * payload (the command text) and everything after it. ForRow fills the placeholders for one row
 * and joins header, filled text and tail again, rewriting the header's size field to the new text
 * length. Read must succeed before ForRow is called.
 */
#include "cli/TemplateFile.h"

#include "cli/Engine.h"
#include "document/FileIO.h"
#include "document/Project.h"

namespace vesk::cli {

namespace {

// 2^30 bytes, 1 GiB: the largest template ReadWholeFile is asked to read.
constexpr uint64_t kMaxTemplateBytes = uint64_t(1) << 30;
constexpr size_t kSizeField = 24;  // where a block header holds its payload size (64-bit little-endian)

// The payload size in the block header at `at`; 0 when the header is cut short.
uint64_t PayloadSize(const std::vector<uint8_t>& bytes, size_t at) {
    if (bytes.size() < at + size_t(kPackageHeaderSize)) return 0;
    uint64_t size = 0;
    // Goes from the highest byte (i = 7) down, so the byte at kSizeField ends up lowest: bytes 10
    // 00 00 00 00 00 00 00 give 16.
    for (int i = 7; i >= 0; --i) size = (size << 8) | bytes[at + kSizeField + size_t(i)];
    return size;
}

}  // namespace

bool TemplateFile::Read(const std::string& path, std::string& error) {
    auto bytes = ReadWholeFile(path, kMaxTemplateBytes, error);
    if (!bytes) return false;
    if (IsPlainTextProject(*bytes)) {
        text_.assign(bytes->begin(), bytes->end());
        return true;
    }
    if (bytes->size() < size_t(kPackageHeaderSize)) {
        error = path + ": neither a project package nor a plain text project (starting with \"canvas\")";
        return false;
    }
    // The blocks must hold together, or every row would fail alike.
    size_t at = 0;
    // Stops at the end of the bytes or after kMaxPackageBlocks headers; blocks past that count are
    // not checked.
    for (int block = 0; at < bytes->size() && block < kMaxPackageBlocks; ++block) {
        const uint64_t size = PayloadSize(*bytes, at);
        // The first test keeps the subtraction in the second from wrapping, and comparing the size
        // with what is left avoids adding it to `at`, which a huge size field would overflow.
        if (bytes->size() - at < size_t(kPackageHeaderSize) || size > bytes->size() - at - size_t(kPackageHeaderSize)) {
            error = path + ": the project file is damaged (block " + std::to_string(block) + " is cut short)";
            return false;
        }
        at += size_t(kPackageHeaderSize) + size_t(size);
    }
    // Block 0's payload, checked by the walk, is the command text.
    const uint64_t size = PayloadSize(*bytes, 0);
    const auto textStart = bytes->begin() + kPackageHeaderSize;
    const auto textEnd = textStart + std::ptrdiff_t(size);
    header_.assign(bytes->begin(), textStart);
    text_.assign(textStart, textEnd);
    tail_.assign(textEnd, bytes->end());
    return true;
}

std::optional<std::vector<uint8_t>> TemplateFile::ForRow(const Columns& columns, const std::vector<std::string>& row,
                                                         FillError& error) const {
    const auto text = FillTemplate(text_, columns, row, error);
    if (!text) return std::nullopt;
    // A plain text project has no header and no tail, so the result is just the filled text.
    std::vector<uint8_t> out(header_);
    if (!out.empty())
        for (size_t i = 0; i < 8; ++i) out[kSizeField + i] = uint8_t(uint64_t(text->size()) >> (8 * i));
    out.insert(out.end(), text->begin(), text->end());
    out.insert(out.end(), tail_.begin(), tail_.end());
    return out;
}

}  // namespace vesk::cli
