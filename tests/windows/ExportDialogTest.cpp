// The export dialog's three buttons, answered by ScriptedPrompts: names,
// overwrite question, what is written, preview, and whether it closes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "document/Document.h"
#include "io/SavePngUnit.h"
#include "prompts/Prompts.h"
#include "prompts/StartFolders.h"
#include "render/Export.h"
#include "render/QtPictureCodec.h"
#include "support/NullRenderer.h"

namespace vesk {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// The dialog under test is wired to ScriptedPrompts, so each file question takes its answer from
// prompts.Files. The closed spy counts how many times the dialog finished.
struct ExportDialogFixture : ::testing::Test {
    QtPictureCodec codec;
    NullRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    Picture work;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TSavePNGForm form{nullptr, prompts};
    // form and the spy are declared after doc and work, so they are destroyed before the document
    // and picture they point to.
    QSignalSpy closed{&form, &QDialog::finished};

    enum Button { Jpeg, Png, Transparent };

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A 100 x 50 canvas at (70, 20); the work picture as the compositor
        // leaves it: silver around a white canvas, one red pixel in its corner.
        doc.CanvasRect = TRect{70, 20, 170, 70};
        // The canvas TRect spans 170 - 70 = 100 by 70 - 20 = 50 pixels, inside a 470 x 270
        // picture.
        work = Picture(470, 270, Rgba{192, 192, 192, 255});
        for (int y = 20; y < 70; ++y)
            for (int x = 70; x < 170; ++x) work.at(x, y) = kWhite;
        work.at(70, 20) = kRed;
        // The form exports from this document's CanvasRect and this picture; tests that change
        // CanvasRect change the exported area.
        form.SetSource(&doc, &work);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Clicks `button` with the file dialog answering `name` (nullopt cancels).
    void Click(Button button, std::optional<QString> name) {
        // Each click queues exactly one answer, used by the next file question. Relative names are
        // resolved inside the temporary folder.
        prompts.Files.push_back(name ? std::optional<QString>(Path(*name)) : std::nullopt);
        switch (button) {
        case Jpeg: form.saveJPGClick(); break;
        case Png: form.savePNGClick(); break;
        case Transparent: form.SaveTrPNGClick(); break;
        }
    }

    static QByteArray Contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ExportDialogFixture, ControlsAsTheUserSeesThem) {
    EXPECT_EQ(form.windowTitle(), "Export Canvas As");
    EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(form.jpegButton->text(), "Jpeg 90%");
    EXPECT_EQ(form.pngButton->text(), "Save as PNG");
    EXPECT_EQ(form.transparentPngButton->text(), "Save as Transparent PNG");
    // The JPEG button's tag gives its quality: (11 - 2) * 10 = 90, which equals kJpegQuality.
    EXPECT_EQ(TSavePNGForm::Tag(form.jpegButton), 11);
    EXPECT_EQ(TSavePNGForm::Tag(form.pngButton), 1);
    EXPECT_EQ((TSavePNGForm::Tag(form.jpegButton) - 2) * 10, kJpegQuality);
    EXPECT_EQ(form.previewCheck->text(), "Preview after Save");
    EXPECT_TRUE(form.previewCheck->isChecked());
}

// The extension test is case-sensitive, so picture.JPG gets .jpg appended. Questions 0 to 2 are
// JPEG, 3 and 4 are PNG and 5 is transparent PNG, which is how the filter checks below pick their
// indices.
TEST_F(ExportDialogFixture, ExtensionIsAddedUnlessTheNameHasItInTheSameCase) {
    struct Case {
        Button button;
        QString chosen, written;
    };
    const Case cases[] = {
        {Jpeg, "picture", "picture.jpg"}, {Jpeg, "picture.JPG", "picture.JPG.jpg"}, {Jpeg, "photo.jpg", "photo.jpg"},
        {Png, "picture", "picture.png"},  {Png, "picture.PNG", "picture.PNG.png"},  {Transparent, "logo", "logo.png"},
    };
    for (const Case& c : cases) {
        Click(c.button, c.chosen);
        EXPECT_TRUE(QFile::exists(Path(c.written))) << c.written.toStdString();
        // value() returns an empty string when nothing was opened, where last() on an empty list
        // would be undefined. The transparent export previews its HTML page rather than the
        // picture.
        EXPECT_EQ(prompts.Opened.value(prompts.Opened.size() - 1),
                  Path(c.button == Transparent ? "logo.html" : c.written));
    }
    EXPECT_FALSE(QFile::exists(Path("picture")));
    EXPECT_TRUE(prompts.Asked.isEmpty());  // nothing existed, nothing failed
    ASSERT_FALSE(prompts.FileQuestions.isEmpty());
    EXPECT_EQ(prompts.FileQuestions[0].Filter, "JPEG Picture (*.jpg)");
    EXPECT_EQ(prompts.FileQuestions[3].Filter, "Portable Network Graphics (PNG) (*.png);;WebP image (*.webp)");
    EXPECT_EQ(prompts.FileQuestions[5].Filter, "Portable Network Graphics (PNG) (*.png);;WebP image (*.webp)");
    // No project: the user's pictures folder first, then the folder used last.
    EXPECT_EQ(prompts.FileQuestions[0].Folder,
              ChooseStartFolder({}, {},
                                {QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}));
    // From the second question on there is still no project, so the start is the folder chosen
    // last: the temporary folder.
    EXPECT_EQ(prompts.FileQuestions[1].Folder, dir.path());
}

// Scale index 1 is 2x, so the 100 x 50 canvas is written at 200 x 100 by all three buttons.
TEST_F(ExportDialogFixture, TheScaleIsRememberedAndAppliesToEveryExport) {
    EXPECT_EQ(form.scaleCombo->currentText(), "1x");
    EXPECT_EQ(form.scaleCombo->count(), 3);
    form.scaleCombo->setCurrentIndex(1);
    Click(Jpeg, QString("a"));
    Click(Png, QString("b"));
    Click(Transparent, QString("c"));
    EXPECT_EQ(QImage(Path("a.jpg")).size(), QSize(200, 100));
    EXPECT_EQ(QImage(Path("b.png")).size(), QSize(200, 100));
    EXPECT_EQ(QImage(Path("c.png")).size(), QSize(200, 100));  // nothing drawn: the whole canvas
    // The page keeps the unscaled size in the img attributes while the picture is doubled.
    EXPECT_NE(Contents(Path("c.html")).indexOf("width=\"100\" height=\"50\""), -1);
    EXPECT_TRUE(prompts.Asked.isEmpty()) << prompts.Asked.join("; ").toStdString();

    // A form made afterwards starts at 2x, so the scale choice outlives the form that set it.
    ScriptedPrompts other;
    TSavePNGForm next{nullptr, other};
    EXPECT_EQ(next.scaleCombo->currentText(), "2x");
    EXPECT_EQ(next.ExportScale(), 2);
}

// The chosen type's extension is added unless the name already ends with it in any case. A filter
// naming no extension leaves the name as it is.
TEST(SaveDialogType, ChoosingTheTypeChoosesTheExtension) {
    const QString webp = kWebpFilter, png = kPngFilter;
    EXPECT_EQ(WithChosenTypeExtension("banner", webp), "banner.webp");
    EXPECT_EQ(WithChosenTypeExtension("banner.WEBP", webp), "banner.WEBP");
    EXPECT_EQ(WithChosenTypeExtension("banner.png", webp), "banner.png.webp");
    EXPECT_EQ(WithChosenTypeExtension("banner", png), "banner.png");
    EXPECT_EQ(WithChosenTypeExtension("banner.PNG", png), "banner.PNG");  // the export adds ".png" as before
    EXPECT_EQ(WithChosenTypeExtension("notes", "All files (*)"), "notes");
}

// A name ending in .webp, in any case, is written as WebP instead of PNG, and no .png is appended.
// The ordinary PNG button writes lossy WebP, the transparent one lossless.
TEST_F(ExportDialogFixture, AWebpNameWritesWebp) {
    Click(Png, QString("banner.webp"));
    Click(Transparent, QString("logo.WEBP"));
    EXPECT_EQ(Contents(Path("banner.webp")).mid(8, 8), "WEBPVP8 ");  // quality 90
    EXPECT_EQ(Contents(Path("logo.WEBP")).mid(8, 8), "WEBPVP8L");    // lossless
    EXPECT_FALSE(QFile::exists(Path("banner.webp.png")));
    EXPECT_EQ(prompts.Opened.value(1), Path("logo.html"));
    const QImage webp(Path("banner.webp"));
    ASSERT_EQ(webp.size(), QSize(100, 50));
    EXPECT_GT(webp.pixelColor(2, 2).red(), 200);
}

// The crop's pixel (0, 0) is the red pixel placed at (70, 20) in the work picture, and its corner
// (99, 49) is the white canvas.
TEST_F(ExportDialogFixture, CanvasPicturesAreTheCanvasAreaOfTheWorkPicture) {
    Click(Png, QString("canvas"));
    const QImage png(Path("canvas.png"));
    ASSERT_EQ(png.size(), QSize(100, 50));
    EXPECT_EQ(png.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(png.pixelColor(99, 49), QColor(255, 255, 255));
    EXPECT_EQ(png.pixelColor(99, 49).alpha(), 255);
    Click(Jpeg, QString("canvas"));
    const QImage jpeg(Path("canvas.jpg"));
    EXPECT_EQ(jpeg.size(), QSize(100, 50));
    // JPEG is lossy, so only a lightness near white is required, not exact white.
    EXPECT_GT(jpeg.pixelColor(99, 49).lightness(), 240);
}

// A cancelled file question writes nothing, opens nothing and shows no message. Only the JPEG
// button then closes the dialog.
TEST_F(ExportDialogFixture, CancelledFileDialogClosesOnlyTheJpegExport) {
    Click(Png, std::nullopt);
    Click(Transparent, std::nullopt);
    EXPECT_EQ(closed.count(), 0);
    Click(Jpeg, std::nullopt);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(prompts.Opened.isEmpty());
    EXPECT_TRUE(prompts.Asked.isEmpty());
}

// Answering Cancel to the overwrite question keeps the old contents and writes no page. JPEG and
// PNG still close the dialog; the transparent export stays open.
TEST_F(ExportDialogFixture, RefusedOverwriteWritesNothing) {
    const QByteArray old("old contents");
    for (const char* name : {"a.jpg", "a.png"}) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    struct Case {
        Button button;
        QString name;
        bool closes;
    };
    for (const Case& c : {Case{Jpeg, "a.jpg", true}, Case{Png, "a.png", true}, Case{Transparent, "a.png", false}}) {
        closed.clear();
        prompts.Asked.clear();
        prompts.Answers = {Answer::Cancel};
        Click(c.button, c.name);
        EXPECT_EQ(prompts.Asked, QStringList{"Rewrite confirmation"});
        EXPECT_EQ(Contents(Path(c.name)), old);
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0) << c.button;
    }
    EXPECT_FALSE(QFile::exists(Path("a.html")));
    EXPECT_TRUE(prompts.Opened.isEmpty());

    // Answering Yes replaces the old bytes with the 100 x 50 export.
    prompts.Answers = {Answer::Yes};
    Click(Png, QString("a.png"));
    EXPECT_EQ(QImage(Path("a.png")).size(), QSize(100, 50));
}

// With preview off the files and the page are still written, the dialog closes after each of the
// three exports, and the unchecked state stays for the next export.
TEST_F(ExportDialogFixture, PreviewOnlyWhenChecked) {
    form.previewCheck->setChecked(false);
    Click(Jpeg, QString("quiet"));
    Click(Png, QString("quiet"));
    Click(Transparent, QString("quiet-t"));
    EXPECT_TRUE(QFile::exists(Path("quiet.jpg")));
    EXPECT_TRUE(QFile::exists(Path("quiet.png")));
    EXPECT_TRUE(QFile::exists(Path("quiet-t.html")));  // the page is written all the same
    EXPECT_TRUE(prompts.Opened.isEmpty());
    EXPECT_FALSE(form.previewCheck->isChecked());  // kept between exports
    EXPECT_EQ(closed.count(), 3);
}

// One 100 x 50 red filled rectangle at (200, 100) on a 750 x 175 canvas at the origin: the
// transparent export crops to the drawn element, not to the whole canvas.
TEST_F(ExportDialogFixture, TransparentExportWritesCroppedPngAndPage) {
    doc.CanvasRect = TRect{0, 0, 750, 175};
    TElement& e = doc.Elements[0];
    e.Kind = kFilledRectangle;
    e.Left = 200;
    e.Top = 100;
    e.Width = 100;
    e.Height = 50;
    e.FinalBitmap = std::make_shared<Picture>(100, 50, kRed);
    doc.ElementCount = 1;

    Click(Transparent, QString("Logo.PNG"));  // contains no ".png": one is added
    const QString png = Path("Logo.PNG.png");
    const QString page = Path("Logo.PNG.html");  // beside its picture
    const QImage picture(png);
    // The crop is 5 pixels wider and taller than the element, and its bottom-right pixel (104, 54)
    // is fully transparent.
    ASSERT_EQ(picture.size(), QSize(105, 55));
    EXPECT_TRUE(picture.hasAlphaChannel());
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(104, 54).alpha(), 0);
    EXPECT_EQ(Contents(page), "<html><body bgcolor=\"#D0D0D0\"><img src=\"Logo.PNG.png\"></body></html>\n");
    EXPECT_EQ(prompts.Opened, QStringList{page});
    EXPECT_EQ(closed.count(), 1);
}

// A name inside a folder that does not exist makes every write fail with a message starting
// "Error: ". No preview opens; JPEG closes after the error, and PNG and transparent PNG stay open.
TEST_F(ExportDialogFixture, FailedWritesAreReportedNeverPassedAsDone) {
    const QString missing = QStringLiteral("no-such-folder/x");
    Click(Jpeg, missing);
    ASSERT_EQ(prompts.Asked.size(), 1);
    EXPECT_TRUE(prompts.Asked[0].startsWith("Error: ")) << prompts.Asked[0].toStdString();
    EXPECT_EQ(closed.count(), 1);  // JPEG closes after an error too
    closed.clear();
    Click(Png, missing);
    Click(Transparent, missing);
    EXPECT_EQ(prompts.Asked.size(), 3);
    EXPECT_EQ(closed.count(), 0);  // kept open for another choice
    EXPECT_TRUE(prompts.Opened.isEmpty());
}

}  // namespace
}  // namespace vesk
