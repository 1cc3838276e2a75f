#pragma once
// The document the window would hold, without pictures or fonts, with the
// gestures over it: the canvas at (100, 100)-(700, 400).
#include <array>

#include "NoCodec.h"
#include "canvas/CanvasGestures.h"
#include "document/Document.h"
#include "support/NullRenderer.h"

namespace vesk {

struct GestureDocument {
    GestureDocument() {
        InitializeDocument(doc);
        doc.CanvasRect = {100, 100, 700, 400};
    }
    NoCodec codec;
    NullRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    std::array<TRect, kHandleCount> painted{};
    CanvasGestures gestures{doc, painted};
};

}  // namespace vesk
