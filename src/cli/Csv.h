#pragma once
// A streaming reader of RFC 4180 CSV: quoted fields with commas, line breaks
// and doubled quotes inside, CRLF or LF, a UTF-8 byte-order mark ignored.
// Only one record is held at a time.
#include <istream>
#include <string>
#include <vector>

namespace vesk::cli {

inline constexpr size_t kMaxCsvRecordBytes = size_t(16) << 20;

class CsvReader {
public:
    explicit CsvReader(std::istream& in) : in_(*in.rdbuf()) {}

    struct Record {
        std::vector<std::string> Fields;
        size_t Line = 0;    // the line the record starts on, from 1
        std::string Error;  // set when the record breaks the format; the reader goes on after it
    };
    // The next record; false at the end of the data. Empty lines are skipped.
    bool Next(Record& record);

private:
    int Get();
    int Peek() { return in_.sgetc(); }
    void Append(Record& record, std::string& field, char c);

    std::streambuf& in_;
    size_t line_ = 1;
    size_t recordBytes_ = 0;
    bool started_ = false;
};

}  // namespace vesk::cli
