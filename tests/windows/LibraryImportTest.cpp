// Pictures brought in from the library window and from a file on disk: the
// command lines they leave and the undo step each makes.
#include "LibraryFixture.h"
#include "prompts/StartFolders.h"
#include "render/PictureFiles.h"

namespace vesk {
namespace {

// Returns the lines logged after the first `before` lines; `before` must not exceed the history's
// size.
std::vector<std::string> LinesSince(const Document& doc, size_t before) {
    return std::vector<std::string>(doc.History.begin() + std::ptrdiff_t(before), doc.History.end());
}

// The canvas is 175 high. The 400 x 300 picture is scaled to 400 * 175 / 300 = 233.3, which gives
// 233 x 175 and an extra "size" line. The two pictures that already fit add only the load line.
// Each import is one undo step and selects the new element. The element's picture keeps the file's
// full size, and ChosenIndex records the slot that was clicked.
TEST_F(LibraryTest, ImportFromLibraryScalesTallPicturesToTheCanvas) {
    // Listed in name order: exact, strip, wide.
    AddPicture("Photos", "wide.png", 400, 300);
    AddPicture("Photos", "strip.jpg", 300, 100);
    AddPicture("Photos", "exact.jpeg", 120, 175);
    const QString folder = LibraryFolder() + "/Photos/";
    const struct {
        int slot;
        QString file;
        const char* sizeLine;  // nullptr: none
        int width, height;
        QSize own;  // the picture read whole, though its thumbnail was decoded small
    } cases[] = {
        {2, "wide.png", "size 233 175", 233, 175, {400, 300}},
        {1, "strip.jpg", nullptr, 300, 100, {300, 100}},
        {0, "exact.jpeg", nullptr, 120, 175, {120, 175}},
    };
    int undoSteps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const size_t before = Doc().History.size();
        const int count = Doc().ElementCount;
        ImportFromLibrary(c.slot);
        std::vector<std::string> expected{"load " + (folder + c.file).toStdString()};
        if (c.sizeLine) expected.push_back(c.sizeLine);
        EXPECT_EQ(LinesSince(Doc(), before), expected);
        EXPECT_EQ(Doc().Undo.UndoCount, ++undoSteps);
        ASSERT_EQ(Doc().ElementCount, count + 1);
        EXPECT_EQ(Doc().Selected, count);
        const TElement& e = Doc().Elements[count];
        EXPECT_EQ(e.Width, c.width);
        EXPECT_EQ(e.Height, c.height);
        ASSERT_TRUE(e.BaseBitmap);
        EXPECT_EQ(QSize(e.BaseBitmap->width(), e.BaseBitmap->height()), c.own);
        EXPECT_EQ(Form()->ChosenIndex, c.slot);
    }
    // The one undo step takes the picture and its size away together.
    Trigger("ActionUndo");
    EXPECT_EQ(Doc().ElementCount, 2);
}

// The 300 x 200 photo carries orientation 6, so it is listed upright as 200 x 300. Fitted to 175
// high it is 200 * 175 / 300 = 116.7, shown 117 x 175. The red corner, once top left, is now top
// right.
TEST_F(LibraryTest, APhonePhotoIsShownCaptionedAndImportedUpright) {
    // 300 x 200 with a red top left corner, tagged "turn a quarter clockwise".
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(90, 90, 90));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) photo.setPixel(x, y, qRgb(230, 20, 20));
    AddFile("Photos", "tall.jpg", testfiles::JpegWithOrientation(photo, 6));
    ShowLibrary();
    ASSERT_EQ(Form()->ShownSlots(), 1);
    EXPECT_EQ(Caption(0), "tall [200 x 300] => [117 x 175]");
    const QImage shown = Form()->ThumbPictures[0]->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(117, 175));
    EXPECT_GT(qRed(shown.pixel(110, 5)), 200);  // the red corner now top right
    EXPECT_LT(qRed(shown.pixel(5, 5)), 120);
    // The window is hidden because ImportFromLibrary shows it again through the dialog handler.
    Form()->hide();

    const size_t before = Doc().History.size();
    ImportFromLibrary(0);
    // The import scales the photo to the canvas with a size line, while its natural size stays
    // upright at 200 x 300.
    EXPECT_EQ(LinesSince(Doc(), before).back(), "size 117 175");
    const TElement& e = Doc().Elements[Doc().ElementCount - 1];
    EXPECT_EQ(e.NaturalWidth, 200);
    EXPECT_EQ(e.NaturalHeight, 300);
}

// An SVG logo taller than the canvas: listed with its own size, and brought
// in at the canvas height drawn at that size, not stretched.
TEST_F(LibraryTest, AnSvgLogoIsListedAndImportedDrawnAtItsSize) {
    // The SVG is 100 x 700, so its caption fits it to 100 * 175 / 700 = 25 wide. The rectangle
    // covers the left half, which ends at 12.5 pixels in the 25 pixel picture. Pixel 11 is
    // therefore opaque and pixel 13 clear, which shows it was drawn at 25 wide, not stretched from
    // a smaller picture.
    AddFile(
        "Logos", "mark.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="700"><rect width="50" height="700"/></svg>)");
    ShowLibrary();
    ASSERT_EQ(Form()->ShownSlots(), 1);
    EXPECT_EQ(Caption(0), "mark [100 x 700] => [25 x 175]");
    Form()->hide();
    ImportFromLibrary(0);
    const TElement& e = Doc().Elements[Doc().ElementCount - 1];
    ASSERT_TRUE(e.SourcePicture && e.FinalBitmap);
    EXPECT_TRUE(e.SourcePicture->Scalable());
    EXPECT_EQ(e.FinalBitmap->width(), 25);
    EXPECT_EQ(e.FinalBitmap->at(11, 80).a, 255);  // the left half, edge sharp at 12.5
    EXPECT_EQ(e.FinalBitmap->at(13, 80).a, 0);
}

TEST_F(LibraryTest, LibraryClosedWithoutAChoiceImportsNothing) {
    AddPicture("Photos", "a.png", 40, 40);
    // With slot -1, no caption is clicked, so the dialog counts as rejected and nothing is logged.
    ImportFromLibrary(-1);
    EXPECT_EQ(Doc().ElementCount, 0);
    EXPECT_TRUE(Doc().History.empty());
    EXPECT_EQ(Doc().Undo.UndoCount, 0);
    // No library at all: the message, and again nothing.
    QDir(LibraryFolder()).removeRecursively();
    // Once the library folder is removed, the import shows only the error message.
    ImportFromLibrary(0);
    EXPECT_EQ(prompts.Asked, QStringList{"Error: No library found"});
    EXPECT_EQ(Doc().ElementCount, 0);
    EXPECT_EQ(Doc().Undo.UndoCount, 0);
}

// With the table full, the import still logs its load line but adds no element and no size line.
// The undo count grows by one, up to a limit of 5.
TEST_F(LibraryTest, FullTableAddsNothingAndNoSizeLine) {
    AddPicture("Photos", "wide.png", 400, 300);
    for (int i = 0; i < kMaxElements; ++i) RunCommand(Doc(), "text t" + std::to_string(i));
    ASSERT_EQ(Doc().ElementCount, kMaxElements);
    const size_t before = Doc().History.size();
    const int undo = Doc().Undo.UndoCount;
    ImportFromLibrary(0);
    EXPECT_EQ(Doc().ElementCount, kMaxElements);
    ASSERT_EQ(LinesSince(Doc(), before).size(), 1u);
    EXPECT_EQ(LinesSince(Doc(), before)[0].rfind("load ", 0), 0u);
    EXPECT_EQ(Doc().Undo.UndoCount, std::min(undo + 1, 5));
}

TEST_F(LibraryTest, ImportFromComputerLoadsTheChosenFile) {
    QImage(64, 48, QImage::Format_RGB32).save(dir.filePath("photo.jpg"));
    const QString chosen = dir.filePath("photo.jpg");
    // The file dialog is asked once, starting in StartFolder's folder for pictures, and its filter
    // starts with the png/jpg type.
    prompts.Files = {chosen};
    const QString start = StartFolder(FileKind::Picture, {});
    Trigger("ActionImportFromComputer");
    ASSERT_EQ(prompts.FileQuestions.size(), 1);
    EXPECT_EQ(prompts.FileQuestions[0].Folder, start);
    EXPECT_TRUE(prompts.FileQuestions[0].Filter.startsWith("Picture file (*.png *.jpg);;"));
    EXPECT_EQ(Doc().History, (std::vector<std::string>{"load " + chosen.toStdString()}));
    EXPECT_EQ(Doc().Undo.UndoCount, 1);
    ASSERT_EQ(Doc().ElementCount, 1);
    // A 64 x 48 picture fits the canvas and keeps its own size.
    EXPECT_EQ(Doc().Elements[0].Width, 64);  // its own size: no "size" line
    EXPECT_EQ(Doc().Elements[0].Height, 48);

    // Cancelled, or a folder chosen: nothing, not even an undo step.
    for (std::optional<QString> answer : {std::optional<QString>(), std::optional<QString>(dir.path())}) {
        prompts.Files = {answer};
        Trigger("ActionImportFromComputer");
        EXPECT_EQ(Doc().History.size(), 1u);
        EXPECT_EQ(Doc().Undo.UndoCount, 1);
        EXPECT_EQ(Doc().ElementCount, 1);
    }
}

TEST_F(MainWindowTest, ImportFontAddsAFontLineAndSaysWhyAFileIsNoFont) {
    const QString font = dir.filePath("brand.otf"), bad = dir.filePath("bad.ttf");
    // The bad font is a PNG file under a .ttf name. The good one is copied from a system font that
    // must be installed.
    QFile::copy(MakePng("bad.png"), bad);
    ASSERT_TRUE(QFile::copy("/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf", font))
        << "fonts-league-spartan is needed";
    prompts.Files = {font};
    Trigger("ActionImportFont");
    ASSERT_EQ(prompts.FileQuestions.size(), 1);
    EXPECT_TRUE(prompts.FileQuestions[0].Filter.startsWith("Font files (*.ttf *.otf *.ttc)"));
    EXPECT_EQ(Doc().History, (std::vector<std::string>{"font " + font.toStdString()}));
    EXPECT_EQ(ProjectFamilies(Doc()), (std::vector<std::string>{"League Spartan"}));
    EXPECT_TRUE(prompts.Asked.isEmpty());

    prompts.Files = {bad};
    Trigger("ActionImportFont");
    ASSERT_EQ(prompts.Asked.size(), 1);
    EXPECT_TRUE(prompts.Asked[0].startsWith("Cannot use the font " + bad + ": not a TrueType or OpenType"))
        << prompts.Asked[0].toStdString();
    EXPECT_EQ(Doc().Fonts.size(), 1u);
    prompts.Files = {std::nullopt};
    Trigger("ActionImportFont");
    // The history ends at two lines: the first font's line plus one more from the two later runs.
    EXPECT_EQ(Doc().History.size(), 2u);
}

// The patterns of each type a file dialog filter offers.
std::vector<QStringList> FilterTypes(const QString& filter) {
    // Each type keeps the patterns between its last '(' and the ')' after it. For example,
    // "Picture file (*.png *.jpg)" gives {"*.png", "*.jpg"}.
    std::vector<QStringList> types;
    for (const QString& type : filter.split(";;"))
        types.push_back(type.section('(', -1).section(')', 0, 0).split(' ', Qt::SkipEmptyParts));
    return types;
}

TEST_F(LibraryTest, ImportFromComputerOffersEveryPictureItReads) {
    QStringList files;
    // Each of these formats is written by Qt itself and must load when chosen.
    for (const char* name : {"a.jpeg", "b.webp", "c.tif", "d.tiff", "e.bmp", "f.png", "g.jpg"}) {
        ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(dir.filePath(name))) << name;
        files << dir.filePath(name);
    }
    // A 1 x 1 GIF (Qt writes none) and an SVG.
    const char gif[] = "GIF89a\x01\0\x01\0\x80\0\0\xff\0\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02D\x01\0;";
    for (const auto& [name, bytes] :
         {std::pair{"h.gif", QByteArray(gif, sizeof gif - 1)},
          std::pair{"i.svg", QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='6'/>")}}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        files << dir.filePath(name);
    }
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        prompts.Files = {file};
        const int before = Doc().ElementCount;
        Trigger("ActionImportFromComputer");
        EXPECT_EQ(Doc().ElementCount, before + 1) << "it loads";
        const std::vector<QStringList> types = FilterTypes(prompts.FileQuestions.last().Filter);
        ASSERT_GE(types.size(), 2u);
        EXPECT_EQ(types[0], (QStringList{"*.png", "*.jpg"}));
        // The second type of the filter must match the file's name, so the dialog shows the file.
        EXPECT_TRUE(QDir::match(types[1], QFileInfo(file).fileName())) << "the second type shows it";
    }
    // Projects of both kinds and any other file.
    Doc().MarkSaved();
    prompts.Files = {std::nullopt};
    Trigger("ActionExisting");
    EXPECT_EQ(FilterTypes(prompts.FileQuestions.last().Filter),
              (std::vector<QStringList>{{"*.vesk"}, {"*.vsk"}, {"*"}}));
}

}  // namespace
}  // namespace vesk
