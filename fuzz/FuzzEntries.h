#pragma once
// What the fuzzers feed hostile bytes into. The same entries replay the
// inputs kept under tests/data/fuzz/ as regression tests.
#include <cstddef>
#include <cstdint>

namespace vesk::fuzz {

// Every line of the input executed as a project replay would.
void RunCommandLines(const uint8_t* data, size_t size);
// The input opened as a project file (a package, or plain text when it
// starts with "canvas").
void OpenProjectBytes(const uint8_t* data, size_t size);
// The input opened as a plain text project ("canvas" is put in front).
void OpenPlainTextBytes(const uint8_t* data, size_t size);

}  // namespace vesk::fuzz

namespace vesk::fuzz {

// The input read as a picture file, as "load" and the library read one.
void ReadPictureBytes(const uint8_t* data, size_t size);

}  // namespace vesk::fuzz
