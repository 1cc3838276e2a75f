// Writes the raster layer's lookup tables as C++ source (see
// src/raster/TableFormulas.h). Usage: make_tables OUT.cpp
#include <cstdio>

#include "raster/TableFormulas.h"

namespace {

template <typename F>
void Table(std::FILE* out, const char* type, const char* name, int size, F value) {
    std::fprintf(out, "const %s %s[%d] = {", type, name, size);
    for (int i = 0; i < size; ++i) std::fprintf(out, "%s%u,", i % 16 == 0 ? "\n" : "", unsigned(value(i)));
    std::fprintf(out, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tables OUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    using namespace vesk::formula;
    std::fprintf(out, "// Made by tools/make_tables from src/raster/TableFormulas.h; do not edit.\n");
    std::fprintf(out, "#include \"raster/Tables.h\"\n\nnamespace vesk::tables {\n\n");
    Table(out, "uint16_t", "kGammaExpand", 256, [](int i) { return GammaExpand(i); });
    // Four bytes past the last entry, so that a vector gather reading 32 bits
    // at any entry stays inside the table.
    Table(out, "uint8_t", "kGammaCompress", 65536 + 4, [](int i) { return i < 65536 ? GammaCompress(i) : 255; });
    Table(out, "uint32_t", "kSineWeight", kWeightSteps, [](int i) { return SineWeight(i); });
    std::fprintf(out, "}  // namespace vesk::tables\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
