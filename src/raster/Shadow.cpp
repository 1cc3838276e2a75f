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
    int half = -1;              // largest |t| with g(t) > 0; -1 for an empty row
    int32_t sum = 0;            // S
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
    explicit AlphaDivider(uint32_t kernelSum) : k2_(2 * int64_t(kernelSum)), k_(kernelSum), inv_(1.0 / double(k2_)) {}
    uint8_t operator()(int32_t v) const {
        const int64_t num = 2 * int64_t(v) + k_;
        int64_t q = int64_t(double(num) * inv_);
        if ((q + 1) * k2_ <= num)
            ++q;
        else if (q * k2_ > num)
            --q;
        return uint8_t(q);
    }

private:
    int64_t k2_, k_;
    double inv_;
};

// The blur of one silhouette, row by row: each source row's alpha is
// convolved with every row of the kernel (from its runs of equal alpha) and
// added into a ring of 2r + 1 accumulator rows, and an output row is
// finished as soon as no later source row can reach it.
class SilhouetteBlur {
public:
    SilhouetteBlur(const Picture& src, Rgba colour, int margin, const BlurKernel& kernel, Picture& out)
        : src_(src),
          colour_(colour),
          margin_(margin),
          r_(kernel.radius),
          ring_(2 * kernel.radius + 1),
          W_(out.width()),
          H_(out.height()),
          out_(out),
          rows_(SplitRows(kernel)),
          divide_(kernel.sum),
          alphaPad_(size_t(W_) + size_t(r_), 0),
          conv_(size_t(W_), 0),
          acc_(size_t(ring_) * size_t(W_), 0),
          accLo_(size_t(ring_), W_),
          accHi_(size_t(ring_), 0) {}

    void Run() {
        for (int yy = 0; yy < H_ + r_; ++yy) {
            if (yy < H_) BlurSourceRow(yy);
            if (yy - r_ >= 0) FinishRow(yy - r_);
        }
    }

private:
    void AddRow(int y, int lo, int hi) {
        if (y < 0 || y >= H_) return;
        const size_t slot = size_t(y % ring_);
        int32_t* a = acc_.data() + slot * size_t(W_);
        for (int x = lo; x < hi; ++x) a[x] += conv_[size_t(x)];
        accLo_[slot] = std::min(accLo_[slot], lo);
        accHi_[slot] = std::max(accHi_[slot], hi);
    }

    // The source row's alpha (with r zero pixels in front for A(x - h)) and
    // where it changes, by how much. False for a fully transparent row.
    bool ReadAlphaRow(int sy) {
        int32_t* alpha = alphaPad_.data() + r_;
        const Rgba* s = src_.row(sy);
        diffAt_.clear();
        diffBy_.clear();
        int32_t prev = 0;
        for (int x = 0; x < src_.width(); ++x) {
            const int32_t a = s[x].a;
            alpha[margin_ + x] = a;
            if (a != prev) {
                diffAt_.push_back(margin_ + x);
                diffBy_.push_back(a - prev);
                prev = a;
            }
        }
        if (prev != 0) {
            diffAt_.push_back(margin_ + src_.width());
            diffBy_.push_back(-prev);
        }
        return !diffAt_.empty();
    }

    void BlurSourceRow(int yy) {
        const int sy = yy - margin_;
        if (sy < 0 || sy >= src_.height() || !ReadAlphaRow(sy)) return;
        const int32_t* alpha = alphaPad_.data() + r_;
        const int b0 = diffAt_.front(), b1 = diffAt_.back();
        for (int j = 0; j <= r_; ++j) {
            const RowKernel& g = rows_[size_t(j)];
            if (g.half < 0) continue;
            const int h = g.half;
            const int lo = std::max(0, b0 - h), hi = std::min(W_, b1 + h);
            if (lo >= hi) continue;
            const int32_t sum = g.sum;
            const int32_t* shifted = alpha - h;
            for (int x = lo; x < hi; ++x) conv_[size_t(x)] = sum * shifted[x];
            const int32_t* tail = g.tail.data();
            for (size_t d = 0; d < diffAt_.size(); ++d) {
                const int b = diffAt_[d];
                const int32_t by = diffBy_[d];
                const int x0 = std::max(b - h, 0), x1 = std::min(b + h, W_);
                const int shift = h - b;  // tail index of pixel x is x + shift
                for (int x = x0; x < x1; ++x) conv_[size_t(x)] += by * tail[x + shift];
            }
            AddRow(yy - j, lo, hi);
            if (j > 0) AddRow(yy + j, lo, hi);
        }
    }

    void FinishRow(int y) {
        const size_t slot = size_t(y % ring_);
        int32_t* a = acc_.data() + slot * size_t(W_);
        Rgba* o = out_.row(y);
        for (int x = accLo_[slot]; x < accHi_[slot]; ++x) {
            if (a[x] > 0) o[x] = Rgba{colour_.r, colour_.g, colour_.b, divide_(a[x])};
            a[x] = 0;
        }
        accLo_[slot] = W_;
        accHi_[slot] = 0;
    }

    const Picture& src_;
    const Rgba colour_;
    const int margin_, r_, ring_, W_, H_;
    Picture& out_;
    const std::vector<RowKernel> rows_;
    const AlphaDivider divide_;
    std::vector<int32_t> alphaPad_;
    std::vector<int32_t> diffAt_, diffBy_;
    std::vector<int32_t> conv_;
    std::vector<int32_t> acc_;
    std::vector<int> accLo_, accHi_;  // touched span per ring row
};

}  // namespace

Picture ShadowSilhouette(const Picture& src, Rgba colour, int margin, int radius) {
    const BlurKernel kernel = MakeBlurKernel(radius);
    if (kernel.radius == 0) return BuildSilhouette(src, colour, margin);
    margin = std::max(margin, 0);
    const int64_t w64 = src.width() + 2 * int64_t(margin), h64 = src.height() + 2 * int64_t(margin);
    if (!PictureSizeAllowed(w64, h64)) throw PictureTooLarge(w64, h64);
    Picture out{int(w64), int(h64)};
    if (src.empty()) return out;
    SilhouetteBlur(src, colour, margin, kernel, out).Run();
    return out;
}

}  // namespace vesk
