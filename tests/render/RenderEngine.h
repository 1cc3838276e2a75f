#pragma once
// The engine as `vesk` runs it, for tests: Qt's codec and renderer, a host
// that collects messages, a document in its start-up state.
#include <gtest/gtest.h>

#include "document/Document.h"
#include "render/ElementPictures.h"
#include "render/Export.h"
#include "render/QtPictureCodec.h"

namespace vesk::test {

struct Engine {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    Engine() { InitializeDocument(doc); }

    Picture Exported() {
        Picture out;
        EXPECT_TRUE(ComposeCanvasForExport(doc, out).Ok);
        return out;
    }
};

}  // namespace vesk::test
