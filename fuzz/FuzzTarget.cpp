// One libFuzzer target: the build names its entry in VESK_FUZZ_ENTRY (see
// CMakeLists.txt for what each target feeds in).
#include <QGuiApplication>
#include <cstdlib>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);  // fonts and image format plugins need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vesk::fuzz::Require(vesk::fuzz::VESK_FUZZ_ENTRY(data, size));
    return 0;
}
