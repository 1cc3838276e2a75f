// libFuzzer target: SVG files (entities, references outside the file, deep
// nesting, copies of copies, damaged markup), read and drawn at several sizes.
#include <QGuiApplication>
#include <cstdlib>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);  // fonts for SVG texts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vesk::fuzz::Require(vesk::fuzz::ReadSvgBytes(data, size));
    return 0;
}
