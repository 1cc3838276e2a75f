#pragma once
// The Layers toolbox on the offscreen platform, over a document whose
// elements get small ready-made pictures. The host and OnElementChanged stand
// in for the main window: every repaint refreshes the list.
#include <gtest/gtest.h>

#include <QImage>
#include <QSlider>
#include <QTest>
#include <functional>
#include <memory>

#include "document/Commands.h"
#include "document/Document.h"
#include "support/NullRenderer.h"
#include "toolboxes/LayersUnit.h"

namespace vesk::test {

class ListHost : public RecordingHost {
public:
    std::function<void()> OnRepaint;
    void Repaint() override {
        ++Repaints;
        if (OnRepaint) OnRepaint();
    }
};

struct NoPictureCodec : PictureCodec {
    std::optional<Decoded> Decode(std::vector<uint8_t>) override { return std::nullopt; }
    std::vector<uint8_t> EncodePng(const Picture&) override { return {}; }
};

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 200, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kYellow{255, 220, 0, 255};
inline constexpr Rgba kPurple{160, 0, 160, 255};

struct LayersTest : ::testing::Test {
    NoPictureCodec codec;
    NullRenderer renderer;
    ListHost host;
    Document doc{Services{codec, renderer, host}};
    std::unique_ptr<TLayersForm> form;
    int changed = 0;  // OnElementChanged calls

    void SetUp() override {
        form = std::make_unique<TLayersForm>(nullptr, doc);
        form->OnElementChanged = [this] {
            ++changed;
            form->RefreshLayers();
        };
        host.OnRepaint = [this] { form->RefreshLayers(); };
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { host.OnRepaint = nullptr; }

    // A new picture element w x h whose picture is a solid colour; Left tags
    // it so that a test can follow it through reorders.
    int Add(int w, int h, Rgba colour, uint8_t kind = kPicture) {
        const int i = doc.ElementCount++;
        TElement& e = doc.Elements[i];
        e = TElement{};
        e.Kind = kind;
        e.Left = 1000 + i;
        e.Width = w;
        e.Height = h;
        // Boxes no picture could have get a small one: the list must cope.
        const bool real = w > 0 && h > 0 && w <= 4000 && h <= 4000;
        e.BaseBitmap = std::make_shared<const Picture>(real ? w : 10, real ? h : 10, colour);
        e.FinalBitmap = e.BaseBitmap;
        return i;
    }
    void AddFive() {
        for (Rgba c : {kRed, kGreen, kBlue, kYellow, kPurple}) Add(40, 40, c);
        form->RefreshLayers();
    }
    // Index now holding the element that was added at `original`.
    int IndexOf(int original) const {
        for (int i = 0; i < doc.ElementCount; ++i)
            if (doc.Elements[i].Left == 1000 + original) return i;
        return -1;
    }

    int Top(int index) const { return form->RowRect(index).top(); }
    QWidget* List() const { return form->rows; }
    void Press(int x, int y) { QTest::mousePress(List(), Qt::LeftButton, {}, QPoint(x, y)); }
    void Move(int x, int y) { QTest::mouseMove(List(), QPoint(x, y)); }
    void Release(int x, int y) { QTest::mouseRelease(List(), Qt::LeftButton, {}, QPoint(x, y)); }
    // Press on the row of `index` at x 10 (outside the hide and lock columns),
    // move by dy, release there.
    void Drag(int index, int dy) {
        const int y = Top(index) + 25;
        Press(10, y);
        Move(10, y + dy / 2);
        Move(10, y + dy);
        Release(10, y + dy);
    }
    QImage Grab() const { return form->rows->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Bounding box of the pixels of `image` within `area` that are close to `colour`.
inline QRect FindColour(const QImage& image, QRect area, Rgba colour, int tolerance = 40) {
    QRect found;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - colour.r) <= tolerance && std::abs(qGreen(p) - colour.g) <= tolerance &&
                std::abs(qBlue(p) - colour.b) <= tolerance)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

// Pixels within `area` darker than `level` in every channel.
inline int DarkPixels(const QImage& image, QRect area, int level = 100) {
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) < level && qGreen(p) < level && qBlue(p) < level;
        }
    return n;
}

}  // namespace vesk::test
