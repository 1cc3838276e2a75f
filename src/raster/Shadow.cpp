// The fast drop-shadow kernel. The silhouette has one colour, so only its
// alpha needs blurring, and the blur is computed exactly in integers:
//
// The radial kernel is not separable, but each of its rows is a 1-D kernel
// g_j (j = |dy|), so the blurred sum at (x, y) is the sum over dy of the 1-D
// convolution of source row y + dy with g_|dy|. A row of a silhouette is
// mostly long runs of equal alpha (0 outside, 255 inside), so each 1-D
// convolution is written through the row's differences D(b) = A(b) - A(b-1):
//
//   C(x) = S * A(x - h) + sum over b in (x - h, x + h] of D(b) * T(b - x)
//
// with h the half-width of g, S its sum and T(u) the sum of g(t) for t >= u.
// Only the few pixels where the alpha changes cost 2h operations each; the
// rest is one multiply-add a pixel. Each source row's C_j is added to the
// output rows y -+ j, kept in a ring of 2r + 1 accumulator rows.
#include <algorithm>
#include <vector>

#include "raster/BlurKernel.h"
#include "raster/Reference.h"
#include "raster/Transform.h"

namespace vesk {

namespace {

struct RowKernel {
    int half = -1;            // largest |t| with g(t) > 0; -1 for an empty row
    int32_t sum = 0;          // S
    std::vector<int32_t> tail;  // tail[i] = T(half - i), i = 0 .. 2*half-1
};

std::vector<RowKernel> SplitRows(const BlurKernel& k) {
    const int r = k.radius;
    std::vector<RowKernel> rows(size_t(r) + 1);
    for (int j = 0; j <= r; ++j) {
        RowKernel& row = rows[size_t(j)];
        for (int t = -r; t <= r; ++t) {
            if (k.at(t, j) == 0) continue;
            row.half = std::max(row.half, std::abs(t));
            row.sum += k.at(t, j);
        }
        if (row.half <= 0) continue;
        const int h = row.half;
        row.tail.resize(size_t(2 * h));
        int32_t t = 0;  // T(u) built from u = h downwards
        for (int i = 0; i < 2 * h; ++i) {
            t += k.at(h - i, j);
            row.tail[size_t(i)] = t;
        }
    }
    return rows;
}

// round-half-up of v / K as BlurAlpha does, without a division per pixel.
class AlphaDivider {
public:
    explicit AlphaDivider(uint32_t kernelSum)
        : k2_(2 * int64_t(kernelSum)), k_(kernelSum), inv_(1.0 / double(k2_)) {}
    uint8_t operator()(int32_t v) const {
        const int64_t num = 2 * int64_t(v) + k_;
        int64_t q = int64_t(double(num) * inv_);
        if ((q + 1) * k2_ <= num) ++q;
        else if (q * k2_ > num) --q;
        return uint8_t(q);
    }

private:
    int64_t k2_, k_;
    double inv_;
};

}  // namespace

Picture ShadowSilhouette(const Picture& src, Rgba colour, int margin, int radius) {
    const BlurKernel kernel = MakeBlurKernel(radius);
    if (kernel.radius == 0) return BuildSilhouette(src, colour, margin);
    margin = std::max(margin, 0);
    const int64_t w64 = src.width() + 2 * int64_t(margin), h64 = src.height() + 2 * int64_t(margin);
    if (!PictureSizeAllowed(w64, h64)) throw PictureTooLarge(w64, h64);
    const int W = int(w64), H = int(h64), r = kernel.radius, ring = 2 * r + 1;
    Picture out(W, H);
    if (src.empty()) return out;

    const std::vector<RowKernel> rows = SplitRows(kernel);
    const AlphaDivider divide(kernel.sum);
    // The silhouette's alpha row, with r zero pixels in front for A(x - h).
    std::vector<int32_t> alphaPad(size_t(W) + size_t(r), 0);
    int32_t* alpha = alphaPad.data() + r;
    std::vector<int32_t> diffAt, diffBy;
    std::vector<int32_t> conv(size_t(W), 0);
    std::vector<int32_t> acc(size_t(ring) * size_t(W), 0);
    std::vector<int> accLo(size_t(ring), W), accHi(size_t(ring), 0);  // touched span per ring row

    auto addRow = [&](int y, int lo, int hi) {
        if (y < 0 || y >= H) return;
        const size_t slot = size_t(y % ring);
        int32_t* a = acc.data() + slot * size_t(W);
        for (int x = lo; x < hi; ++x) a[x] += conv[size_t(x)];
        accLo[slot] = std::min(accLo[slot], lo);
        accHi[slot] = std::max(accHi[slot], hi);
    };

    auto blurSourceRow = [&](int yy) {
        const int sy = yy - margin;
        if (sy < 0 || sy >= src.height()) return;
        const Rgba* s = src.row(sy);
        diffAt.clear();
        diffBy.clear();
        int32_t prev = 0;
        for (int x = 0; x < src.width(); ++x) {
            const int32_t a = s[x].a;
            alpha[margin + x] = a;
            if (a != prev) {
                diffAt.push_back(margin + x);
                diffBy.push_back(a - prev);
                prev = a;
            }
        }
        if (prev != 0) {
            diffAt.push_back(margin + src.width());
            diffBy.push_back(-prev);
        }
        if (diffAt.empty()) return;  // a fully transparent row adds nothing
        const int b0 = diffAt.front(), b1 = diffAt.back();
        for (int j = 0; j <= r; ++j) {
            const RowKernel& g = rows[size_t(j)];
            if (g.half < 0) continue;
            const int h = g.half;
            const int lo = std::max(0, b0 - h), hi = std::min(W, b1 + h);
            if (lo >= hi) continue;
            const int32_t sum = g.sum;
            const int32_t* shifted = alpha - h;
            for (int x = lo; x < hi; ++x) conv[size_t(x)] = sum * shifted[x];
            const int32_t* tail = g.tail.data();
            for (size_t d = 0; d < diffAt.size(); ++d) {
                const int b = diffAt[d];
                const int32_t by = diffBy[d];
                const int x0 = std::max(b - h, 0), x1 = std::min(b + h, W);
                const int shift = h - b;  // tail index of pixel x is x + shift
                for (int x = x0; x < x1; ++x) conv[size_t(x)] += by * tail[x + shift];
            }
            addRow(yy - j, lo, hi);
            if (j > 0) addRow(yy + j, lo, hi);
        }
    };

    auto finishRow = [&](int y) {
        const size_t slot = size_t(y % ring);
        int32_t* a = acc.data() + slot * size_t(W);
        Rgba* o = out.row(y);
        for (int x = accLo[slot]; x < accHi[slot]; ++x) {
            if (a[x] > 0) o[x] = Rgba{colour.r, colour.g, colour.b, divide(a[x])};
            a[x] = 0;
        }
        accLo[slot] = W;
        accHi[slot] = 0;
    };

    for (int yy = 0; yy < H + r; ++yy) {
        if (yy < H) blurSourceRow(yy);
        if (yy - r >= 0) finishRow(yy - r);
    }
    return out;
}

}  // namespace vesk
