#pragma once
// The engine as `vesk` runs it: Qt's picture codec and renderer, a host that
// collects messages, and a document in its start-up state.
#include "document/Document.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"

namespace vesk::bench {

struct Engine {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    Engine() { InitializeDocument(doc); }
};

}  // namespace vesk::bench
