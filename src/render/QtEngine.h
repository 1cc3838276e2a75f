#pragma once
// The engine as the editor and `vesk` run it, for tests and benchmarks: Qt's
// picture codec and renderer, a host that collects messages, a document in
// its start-up state.
#include "document/Document.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"

namespace vesk {

struct QtEngine {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    QtEngine() { InitializeDocument(doc); }
};

}  // namespace vesk
