// libFuzzer target: picture files (damaged EXIF orientation, colour profiles,
// PNG chunks, every format the readers know).
#include <QGuiApplication>
#include <cstdlib>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);  // image format plugins need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vesk::fuzz::Require(vesk::fuzz::ReadPictureBytes(data, size));
    return 0;
}
