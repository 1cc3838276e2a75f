#include "render/CanvasChanges.h"

#include <algorithm>
#include <limits>

#include "canvas/Geometry.h"
#include "render/Compositor.h"
#include "render/ElementPictures.h"

namespace vesk {
namespace {

int Clamp32(int64_t v) {
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

struct Box {
    int64_t l = std::numeric_limits<int64_t>::max(), t = l, r = std::numeric_limits<int64_t>::min(), b = r;
    void Add(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        l = std::min({l, x0, x1});
        t = std::min({t, y0, y1});
        r = std::max({r, x0, x1});
        b = std::max({b, y0, y1});
    }
    bool Empty() const { return l >= r || t >= b; }
};

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.left >= a.right || a.top >= a.bottom) return b;
    if (b.left >= b.right || b.top >= b.bottom) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Meets(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

CanvasChanges::Trace CanvasChanges::TraceOf(const Document& doc, int index, const CanvasState& state) {
    Trace t;
    const TElement& e = doc.Elements[index];
    const bool counted = index < doc.ElementCount;
    t.drawn = counted && !e.Deleted && e.Visible;
    // The selected element's marks are drawn even past the count, the other
    // members' frames only within it.
    t.marked = index == doc.Selected || (counted && doc.MultiSelection.count(index) > 0);
    if (!t.drawn && !t.marked) return t;
    t.final = e.FinalBitmap;
    t.base = e.BaseBitmap;
    t.shadow = e.ShadowBitmap;
    t.shadowOn = HasShadow(e);
    t.left = e.Left;
    t.top = e.Top;
    t.width = e.Width;
    t.height = e.Height;
    t.rotation = e.Rotation;
    t.side = e.RotatedSide;
    t.shadowX = e.ShadowOffsetX;
    t.shadowY = e.ShadowOffsetY;

    // Generous on purpose: a box too large costs a little time, one too small
    // would leave stale pixels.
    const int64_t l = int64_t(e.Left) + state.ViewOffsetX, top = int64_t(e.Top) + state.ViewOffsetY;
    const int64_t w = e.Width, h = e.Height, d = e.RotatedSide;
    const int64_t sl = l - (d - w) / 2, st = top - (d - h) / 2;
    Box box;
    box.Add(l, top, l + w, top + h);
    box.Add(sl, st, sl + d, st + d);
    if (t.final) box.Add(sl, st, sl + t.final->width(), st + t.final->height());
    if (t.shadow && t.shadowOn) {
        const int64_t sx = int64_t(e.ShadowOffsetX) - kShadowMargin, sy = int64_t(e.ShadowOffsetY) - kShadowMargin;
        box.Add(l + sx, top + sy, l + w + sx + 2 * kShadowMargin, top + h + sy + 2 * kShadowMargin);
        box.Add(sl + sx, st + sy, sl + sx + t.shadow->width(), st + sy + t.shadow->height());
    }
    const int64_t m = HandleHalfSize(state.ZoomPercent) + 2;
    t.area = PixelRect{Clamp32(box.l - m), Clamp32(box.t - m), Clamp32(box.r + m + 1), Clamp32(box.b + m + 1)};
    return t;
}

std::optional<PixelRect> CanvasChanges::Changed(const Document& doc, const CanvasState& state, const Picture& work,
                                                const Picture& screen) {
    View view{work.data(),     screen.data(),     work.width(),      work.height(),     screen.width(),
              screen.height(), state.ZoomPercent, state.ViewOffsetX, state.ViewOffsetY, doc.CanvasRect};
    // Every index, so Recorded always answers; the last frame's storage is
    // reused, so a repaint allocates nothing here.
    std::vector<Trace>& traces = previous_;
    traces.resize(size_t(kLastIndex) + 1);
    for (int i = 0; i <= kLastIndex; ++i) traces[size_t(i)] = TraceOf(doc, i, state);
    // Overlays that follow the pointer are drawn over the whole picture.
    const bool overlays = state.CurrentTool == 1 || (state.RotateIndex >= 0 && state.RotateIndex <= kLastIndex) ||
                          (state.Editing && state.Editing->Active());
    const bool comparable = valid_ && !overlays && !state.ComposeWholeWork && view == view_;
    valid_ = !overlays && !state.ComposeWholeWork;
    view_ = view;
    traces_.swap(traces);
    if (!comparable) return std::nullopt;

    PixelRect dirty{};
    for (size_t i = 0; i < traces_.size(); ++i)
        if (!(traces_[i] == traces[i])) dirty = Union(dirty, Union(traces_[i].area, traces[i].area));
    // Selection marks are drawn in colours that contrast with what lies
    // below them, so a mark touched by the repaint is repainted whole.
    for (bool grown = true; grown;) {
        grown = false;
        for (const Trace& t : traces_)
            if (t.marked && Meets(t.area, dirty)) {
                const PixelRect u = Union(dirty, t.area);
                if (!(u == dirty)) {
                    dirty = u;
                    grown = true;
                }
            }
    }
    return dirty;
}

}  // namespace vesk
