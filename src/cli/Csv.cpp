/*
 * Reads CSV one record at a time straight from the stream buffer, counting lines as it goes. Next
 * skips a leading byte-order mark and blank lines, then reads quoted or bare fields until an
 * unquoted line break or the end. Get folds CR and CRLF into a single '\n'. Append charges each
 * byte against a per-record limit, so an oversized row is cut short and flagged rather than held.
 */
#include "cli/Csv.h"

namespace vesk::cli {

namespace {
constexpr int kEnd = std::char_traits<char>::eof();
// The limit shifted right by 20 gives whole MiB, here 16.
std::string TooLarge() { return "the row is larger than " + std::to_string(kMaxCsvRecordBytes >> 20) + " MiB"; }
}  // namespace

int CsvReader::Get() {
    const int c = in_.sbumpc();
    if (c == '\n') ++line_;
    // A CR followed by LF is consumed as one break, so CRLF counts as one line, not two.
    if (c == '\r') {
        if (in_.sgetc() == '\n') in_.sbumpc();
        ++line_;
        return '\n';  // CRLF and a lone CR end a line like LF
    }
    return c;
}

void CsvReader::Append(Record& record, std::string& field, char c) {
    // Past the limit, bytes are dropped rather than stored. The first error is kept and later ones
    // never overwrite it.
    if (++recordBytes_ > kMaxCsvRecordBytes) {
        if (record.Error.empty()) record.Error = TooLarge();
        return;
    }
    field += c;
}

bool CsvReader::Next(Record& record) {
    record = Record{};
    recordBytes_ = 0;
    if (!started_) {
        started_ = true;
        // Only the first call looks for the mark, and it peeks before consuming anything.
        if (Peek() == 0xEF) {
            const std::string bom = "\xEF\xBB\xBF";
            std::string seen;
            while (seen.size() < 3 && Peek() != kEnd && char(Peek()) == bom[seen.size()]) seen += char(in_.sbumpc());
            if (seen != bom) {
                // Not a byte-order mark after all: those bytes start the first field.
                record.Fields.emplace_back(seen);
            }
        }
    }
    // Empty lines between records are skipped.
    while (record.Fields.empty() && (Peek() == '\n' || Peek() == '\r')) Get();
    // False only when nothing is left; a partial mark has already formed a field, so it yields a
    // record.
    if (record.Fields.empty() && Peek() == kEnd) return false;
    record.Line = line_;
    // The bytes of a partial mark seed the first field, and reading continues from there.
    std::string field = record.Fields.empty() ? std::string() : record.Fields.back();
    if (!record.Fields.empty()) record.Fields.pop_back();
    for (;;) {
        int c = Get();
        // A quote opens a quoted field only at the field's start. Inside a bare field it is kept
        // as text: ab"c reads as ab"c.
        if (c == '"' && field.empty()) {
            for (;;) {  // a quoted field
                c = Get();
                if (c == kEnd) {
                    record.Error = "a quoted field opened on line " + std::to_string(record.Line) + " is never closed";
                    record.Fields.push_back(std::move(field));
                    return true;
                }
                // A doubled quote stands for one quote: the second is consumed and the first
                // appended. A single quote ends the field.
                if (c == '"') {
                    if (Peek() != '"') break;
                    Get();
                }
                Append(record, field, char(c));
            }
            // After a closing quote, only a comma, a line break or the end may follow. Anything
            // else is skipped up to one of them, so "a"b,c gives the fields a and c.
            c = Get();
            if (c != ',' && c != '\n' && c != kEnd) {
                if (record.Error.empty()) record.Error = "text after a closing quote";
                while (c != ',' && c != '\n' && c != kEnd) c = Get();
            }
        } else {
            while (c != ',' && c != '\n' && c != kEnd) {
                Append(record, field, char(c));
                c = Get();
            }
        }
        // Each field costs its string besides its bytes: a row of a million empty fields is large too.
        recordBytes_ += sizeof(std::string);
        if (recordBytes_ <= kMaxCsvRecordBytes)
            record.Fields.push_back(std::move(field));
        else if (record.Error.empty())
            record.Error = TooLarge();
        field.clear();
        // Anything but a comma here is a line break or the end, which closes the record. A
        // trailing comma makes the loop read one more, empty, field.
        if (c != ',') return true;
    }
}

}  // namespace vesk::cli
