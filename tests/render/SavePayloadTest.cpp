// Saving encodes each picture at most once: a PNG file's own bytes are its
// payload, other encodings are remembered for the next save and the recovery
// copies. The packages hold the same pictures as the plain way's, which
// encodes every PNG picture afresh.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QColorSpace>
#include <filesystem>
#include <fstream>

#include "PictureFiles.h"
#include "document/Commands.h"
#include "document/Describe.h"
#include "document/FileIO.h"
#include "document/PicturePayloads.h"
#include "document/Project.h"
#include "document/Recovery.h"
#include "render/ElementPictures.h"
#include "render/QtEngine.h"
#include "render/QtPictureCodec.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using testfiles::Bytes;
using testfiles::Encode;

using Engine = QtEngine;

struct SavePayloads : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("vesk-save-payloads-" + std::to_string(::getpid()));
    std::vector<uint8_t> plainPng;
    Engine e;

    // Pictures whose PNG payload is the file (a PNG, one with a colour
    // profile) and ones that must be encoded (a JPEG named .png, shared by
    // its copy); a JPEG keeps its bytes as always.
    SavePayloads() {
        fs::create_directories(folder);
        QImage image(40, 30, QImage::Format_ARGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) image.setPixel(x, y, qRgba(x * 6, y * 8, 90, 100 + x));
        plainPng = Bytes(Encode(image, "png"));
        QImage wide = image.convertToFormat(QImage::Format_RGB32);
        wide.setColorSpace(QColorSpace::DisplayP3);
        Write("plain.png", plainPng);
        Write("profile.png", Bytes(Encode(wide, "png")));
        Write("photo.png", Bytes(Encode(image.convertToFormat(QImage::Format_RGB32), "jpeg")));
        Write("turned.jpg", Bytes(testfiles::JpegWithOrientation(image.convertToFormat(QImage::Format_RGB32), 6)));
        for (const char* name : {"plain.png", "profile.png", "photo.png", "turned.jpg"})
            ExecuteCommand(e.doc, "load " + (folder / name).string(), false);
        ExecuteCommand(e.doc, "dublicate 2", false);
        ExecuteCommand(e.doc, "hsl 10 0 0", false);
    }
    ~SavePayloads() override { fs::remove_all(folder); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The pictures and description of a package opened with its files gone.
    std::vector<std::string> Reopened(const std::vector<uint8_t>& package, std::vector<PicturePtr>& pictures) {
        const std::string path = (folder / "p.vesk").string();
        std::string error;
        EXPECT_TRUE(WriteFileAtomically(path, package, error)) << error;
        Engine again;
        EXPECT_EQ(OpenProjectFile(again.doc, path), OpenOutcome::Opened);
        std::vector<std::string> lines;
        DescribeDocument(again.doc, lines);
        for (int i = 0; i < again.doc.ElementCount; ++i) pictures.push_back(again.doc.Elements[i].BaseBitmap);
        return lines;
    }
};

TEST_F(SavePayloads, EveryPictureIsEncodedOnceAndTheFilesHoldThePlainWaysPictures) {
    const PackageSnapshot snapshot = SnapshotForPackage(e.doc);
    ASSERT_EQ(snapshot.Pictures.size(), 5u);
    const std::vector<uint8_t> plain =
        EncodePackage(snapshot, [&](const PackagePicture& p) { return PicturePayload(e.codec, p); });
    const PreparedPayloads first = PreparePayloads(snapshot, e.codec, e.doc.EncodedPngs.get());
    EXPECT_EQ(first.Encoded, 1);  // the JPEG named .png, shared with its copy
    EXPECT_EQ(*first.Blocks[0], plainPng);
    EXPECT_EQ(first.Blocks[2], first.Blocks[4]);
    const std::vector<uint8_t> fast = EncodePackage(snapshot, first);

    for (const char* name : {"plain.png", "profile.png", "photo.png", "turned.jpg"}) fs::remove(folder / name);
    std::vector<PicturePtr> fromPlain, fromFast;
    EXPECT_EQ(Reopened(fast, fromFast), Reopened(plain, fromPlain));
    ASSERT_EQ(fromFast.size(), 5u);
    ASSERT_EQ(fromPlain.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(fromFast[i] && fromPlain[i]);
        EXPECT_EQ(fromFast[i]->width(), fromPlain[i]->width());
        EXPECT_TRUE(
            std::equal(fromFast[i]->data(), fromFast[i]->data() + fromFast[i]->pixelCount(), fromPlain[i]->data()))
            << "picture " << i;
        // Both are the picture the document held.
        EXPECT_TRUE(std::equal(fromFast[i]->data(), fromFast[i]->data() + fromFast[i]->pixelCount(),
                               snapshot.Pictures[i].Bitmap->data()))
            << "picture " << i;
    }

    // The next save and a recovery copy find the encoding.
    EXPECT_EQ(PreparePayloads(SnapshotForPackage(e.doc), e.codec, e.doc.EncodedPngs.get()).Encoded, 0);
    RecoveryStore store((folder / "recovery").string());
    QtPictureCodec workerCodec;
    RecoveryWriter writer(store, workerCodec);
    writer.Submit(SnapshotForPackage(e.doc), "");
    writer.WaitIdle();
    EXPECT_EQ(writer.GetStats().Encoded, 0);
    EXPECT_EQ(writer.GetStats().Writes, 1);
}

// A remembered encoding belongs to its picture: once the picture is let go,
// a new picture at the same address finds nothing.
TEST_F(SavePayloads, RememberedEncodingsGoWithTheirPictures) {
    EncodedPictures cache;
    auto picture = std::make_shared<const Picture>(2, 2);
    cache.Keep(picture, std::make_shared<const std::vector<uint8_t>>(3, uint8_t(1)));
    EXPECT_TRUE(cache.Find(picture));
    picture.reset();
    EXPECT_EQ(cache.Count(), 0u);
    auto other = std::make_shared<const Picture>(2, 2);
    EXPECT_FALSE(cache.Find(other));
}

}  // namespace
}  // namespace vesk
