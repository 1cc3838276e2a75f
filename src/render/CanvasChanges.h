#pragma once
// What changed on the canvas since the last repaint. A drag changes one
// element a frame; repainting only where it was and where it is now keeps a
// zoomed drag cheap. Everything that can change the picture is compared:
// the view, the pictures' sizes, and for every element what it draws with,
// where, and whether its selection marks are shown.
#include <memory>
#include <optional>
#include <vector>

#include "document/Document.h"
#include "raster/Blend.h"
#include "raster/Picture.h"

namespace vesk {

struct CanvasState;

class CanvasChanges {
public:
    // The work-picture area to repaint for this frame, or nothing when the
    // whole picture must be repainted (first frame, another view, overlays
    // that follow the pointer). Records the frame either way.
    std::optional<PixelRect> Changed(const Document& doc, const CanvasState& state, const Picture& work,
                                     const Picture& screen);
    // The pictures were drawn on or replaced outside the compositor.
    void Forget() { valid_ = false; }

    // Everything an element leaves on the work picture with `state`'s offsets,
    // selection marks included.
    struct Trace {
        bool drawn = false, marked = false;
        // Held, so that a new picture can never take an old one's address.
        std::shared_ptr<const Picture> final, base, shadow;
        bool shadowOn = false;
        int32_t left = 0, top = 0, width = 0, height = 0, rotation = 0, side = 0, shadowX = 0, shadowY = 0;
        PixelRect area;  // bounding box of all of it, in work pixels
        friend bool operator==(const Trace&, const Trace&) = default;
    };
    static Trace TraceOf(const Document& doc, int index, const CanvasState& state);
    // The trace of element `index` recorded by the last Changed.
    const Trace& Recorded(int index) const { return traces_[size_t(index)]; }

private:
    struct View {
        const void* work = nullptr;
        const void* screen = nullptr;
        int workW = 0, workH = 0, screenW = 0, screenH = 0, zoom = 0, ox = 0, oy = 0;
        TRect canvas;
        friend bool operator==(const View&, const View&) = default;
    };

    bool valid_ = false;
    View view_;
    std::vector<Trace> traces_;    // this frame's, after Changed
    std::vector<Trace> previous_;  // the frame before it (storage reused)
};

}  // namespace vesk
