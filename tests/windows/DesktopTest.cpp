// The editor as a desktop application: its identity and icon, the library
// looked up in the data folders, where the file dialogs start, projects
// dropped on the window, the user guide behind F1.
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTextBlock>
#include <QTextBrowser>

#include "LibraryFixture.h"
#include "MainWindowFixture.h"
#include "document/Project.h"
#include "editor/AboutFormUnit.h"
#include "editor/Desktop.h"
#include "editor/GuideWindow.h"
#include "io/LibraryFolder.h"
#include "io/SavePngUnit.h"
#include "prompts/Settings.h"
#include "prompts/StartFolders.h"
#include "toolboxes/LayersUnit.h"
#include "toolboxes/PrototypeTBUnit.h"

namespace vesk {
namespace {

// Creates any missing parent folders first. An ASSERT inside this void helper returns only from
// the helper, not from the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Points the user's and the system's data folders somewhere else for the
// life of the object.
struct DataFolders {
    // The previous values are read when the members are initialised, before the constructor body
    // overwrites them, so the destructor can put them back.
    QByteArray home = qgetenv("XDG_DATA_HOME"), dirs = qgetenv("XDG_DATA_DIRS");
    DataFolders(const QString& user, const QStringList& system) {
        qputenv("XDG_DATA_HOME", user.toLocal8Bit());
        // Several system folders are joined with ':', the separator the XDG data-folder list uses.
        qputenv("XDG_DATA_DIRS", system.join(':').toLocal8Bit());
    }
    ~DataFolders() {
        qputenv("XDG_DATA_HOME", home);
        qputenv("XDG_DATA_DIRS", dirs);
    }
};

// The identity is set before any window is made, so every window built afterwards can take the
// application icon. Equal cacheKeys show that each window holds that same icon, not a separately
// loaded one.
TEST(Desktop, IdentityAndIconOfEveryWindow) {
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), "vesk-editor");  // also the X window class
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.vesk.Editor");
    const QIcon icon = QApplication::windowIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;

    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TMainForm window(prompts, dir.filePath("bin/vesk-editor"));
    const std::vector<QWidget*> windows = {&window,
                                           window.AboutForm(),
                                           window.ExportForm(),
                                           window.LibraryForm(),
                                           window.LayersForm(),
                                           window.PropertiesToolbox()};
    // A null entry would mean that window was never created; the ASSERT stops the test before it
    // is dereferenced.
    for (QWidget* w : windows) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowIcon().cacheKey(), icon.cacheKey()) << w->objectName().toStdString();
    }
    EXPECT_EQ(window.windowTitle(), "Vesk Editor");
}

// The lookup order is the user's data folder, then each system folder in the order given, then
// share under the parent of the program's bin folder, then Library beside the program. Each path
// ends in '/', even when the folder was given with a trailing slash (sys2/).
TEST(Desktop, LibraryFoldersInLookupOrder) {
    QTemporaryDir dir;
    const DataFolders folders(dir.filePath("user"), {dir.filePath("sys1"), dir.filePath("sys2/")});
    EXPECT_EQ(LibraryFolders(dir.filePath("prefix/bin/")),
              (QStringList{dir.filePath("user/vesk-editor/Library/"), dir.filePath("sys1/vesk-editor/Library/"),
                           dir.filePath("sys2/vesk-editor/Library/"), dir.filePath("prefix/share/vesk-editor/Library/"),
                           dir.filePath("prefix/bin/Library/")}));
}

// Widths 11 to 16 tell the pictures apart, so the imported Width of 11 shows that the user's copy
// of Badges/star.png was used, not the system copy.
TEST_F(LibraryTest, UserAndSystemLibrariesMerge) {
    const DataFolders folders(dir.filePath("user"), {dir.filePath("system")});
    auto picture = [this](const QString& path, int w) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(QImage(w, 20, QImage::Format_RGB32).save(path));
    };
    const QString user = dir.filePath("user/vesk-editor/Library/");
    const QString system = dir.filePath("system/vesk-editor/Library/");
    picture(user + "Badges/star.png", 11);
    picture(user + "mine/own.png", 12);
    picture(system + "Badges/star.png", 13);
    picture(system + "Badges/Ribbon.png", 14);
    picture(system + "Shapes/dot.png", 15);
    // AddPicture writes under bin/Library, the last folder in the lookup order, so Shapes gathers
    // pictures from both the system folder and this one.
    AddPicture("Shapes", "square.png", 16, 20);  // bin/Library: the build tree

    const std::vector<LibraryEntry> badges = ListLibrary(LibraryFolders(dir.filePath("bin/")), "Badges", false);
    ASSERT_EQ(badges.size(), 2u);
    EXPECT_EQ(badges[0].Name, "Ribbon.png");
    EXPECT_EQ(badges[0].Path, system + "Badges/Ribbon.png");
    EXPECT_EQ(badges[1].Path, user + "Badges/star.png");  // the user's picture wins

    // The window shows the merged categories and imports the user's picture.
    prompts.DialogHandler = [this](QDialog& dialog) {
        dialog.show();
        WaitSettled();
        QStringList categories;
        // Item 0 is not a category, so collection starts at index 1.
        for (int i = 1; i < Form()->categoryCombo->count(); ++i) categories << Form()->categoryCombo->itemText(i);
        EXPECT_EQ(categories, (QStringList{"Badges", "mine", "Shapes"}));
        EXPECT_EQ(Form()->FileList, (QStringList{"Ribbon.png", "star.png"}));
        // Caption 1 is star.png, the second name in FileList.
        Click(Form()->ThumbCaptions[1]);
        dialog.hide();
        return dialog.result();
    };
    Trigger("ActionImportFromLibrary");
    ASSERT_EQ(Doc().ElementCount, 1);
    EXPECT_EQ(Doc().Elements[0].Source, (user + "Badges/star.png").toStdString());
    EXPECT_EQ(Doc().Elements[0].Width, 11);

    // Index 3 is Shapes: after item 0 come Badges, mine and Shapes.
    ChooseCategory(3);  // Shapes: system and build tree
    WaitSettled();
    EXPECT_EQ(Form()->FileList, (QStringList{"dot.png", "square.png"}));
}

// The cases show the order of choice: the project's folder when it exists; otherwise the last
// folder (also when the project's folder is gone); otherwise the first fallback that exists;
// otherwise the home folder.
TEST(Desktop, StartFolderChoice) {
    QTemporaryDir dir;
    const QString project = dir.filePath("work/banner.vesk"), last = dir.filePath("last"),
                  pictures = dir.filePath("Pictures"), gone = dir.filePath("gone");
    for (const QString& folder : {dir.filePath("work"), last, pictures}) QDir().mkpath(folder);
    struct Case {
        QString project, last;
        QStringList fallbacks;
        QString expected;
    } cases[] = {
        {project, last, {pictures}, dir.filePath("work")},
        {gone + "/p.vesk", last, {pictures}, last},
        {{}, last, {pictures}, last},
        {{}, gone, {gone, pictures}, pictures},
        {{}, {}, {gone}, QDir::homePath()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseStartFolder(c.project, c.last, c.fallbacks), c.expected) << c.project.toStdString();
}

// Saving under projects sets the project folder. The export's question then starts there, and
// exports, the folder chosen in it, is remembered. After the project is closed and the program is
// opened again, each kind of dialog starts in the last folder used for it.
TEST_F(MainWindowTest, DialogsStartInTheProjectFolderElseTheLastOne) {
    const QString appFolder = dir.filePath("bin");
    EXPECT_FALSE(StartFolder(FileKind::Project, {}).startsWith(appFolder));
    QDir().mkpath(dir.filePath("projects"));
    QDir().mkpath(dir.filePath("exports"));

    Run({"text a"});
    prompts.Files = {dir.filePath("projects/p.vesk")};
    Trigger("ActionSaveAs");
    ASSERT_TRUE(QFile::exists(dir.filePath("projects/p.vesk")));
    // The export starts in the project's folder; the folder chosen there is remembered.
    prompts.Files = {dir.filePath("exports/out.png")};
    window->ExportForm()->SetSource(&Doc(), nullptr);
    window->ExportForm()->pngButton->click();
    EXPECT_EQ(prompts.FileQuestions.last().Folder, dir.filePath("projects"));

    // Without a project, in the next run too: the last folder of each kind.
    Trigger("ActionNewProject");
    prompts.Answers = {Answer::Yes};
    Trigger("ActionNewProject");
    window->close();
    Open();
    // Two cancelled answers, one for each dialog: only the folder each question started in is
    // checked.
    prompts.Files = {std::nullopt, std::nullopt};
    Trigger("ActionExisting");
    Trigger("ActionImportFromComputer");
    EXPECT_EQ(prompts.FileQuestions[prompts.FileQuestions.size() - 2].Folder, dir.filePath("projects"));
    EXPECT_EQ(prompts.FileQuestions.last().Folder, dir.filePath("exports"));
}

// A picture and a project dropped together: with unsaved changes the confirmation comes first.
// Cancel keeps the two-element document and adds nothing; No opens the project in place of the
// document, and the picture is not added.
TEST_F(MainWindowTest, DroppedProjectOpensAfterTheQuestion) {
    Run({"text dropped", "move 30 20"});
    ASSERT_TRUE(SaveProject(Doc(), dir.filePath("p.vesk").toStdString()));
    // The copy's name has no project extension, so it can only be recognised by its contents.
    ASSERT_TRUE(QFile::copy(dir.filePath("p.vesk"), dir.filePath("renamed.dat")));
    WriteFile(dir.filePath("plain.txt"), "canvas 0 0 300 100\r\ntext plain\r\n");
    const QString picture = MakePng("a.png");

    Trigger("ActionNewProject");  // Cancel: the document stays
    Run({"text unsaved"});
    prompts.Answers = {Answer::Cancel};
    window->FormDropFiles({picture, dir.filePath("renamed.dat")});
    EXPECT_EQ(prompts.Confirmations.last().Caption, "On exit confirmation");
    EXPECT_EQ(Doc().ElementCount, 2);  // neither opened nor the picture added

    prompts.Answers = {Answer::No};
    window->FormDropFiles({picture, dir.filePath("renamed.dat")});
    EXPECT_EQ(window->windowTitle(), "Project \"renamed.dat\"");
    ASSERT_EQ(Doc().ElementCount, 1);
    EXPECT_EQ(Doc().Elements[0].Left, 30);
    EXPECT_FALSE(Doc().Changed());

    // Opened from a file manager under its new name.
    window->close();
    Open(dir.filePath("renamed.dat"));
    EXPECT_EQ(window->windowTitle(), "Project \"renamed.dat\"");
    EXPECT_EQ(Doc().ElementCount, 1);

    const int asked = int(prompts.Confirmations.size());
    // The document is unchanged since it was opened, so the drop replaces it without a question.
    // The text file's first line makes it a project.
    window->FormDropFiles({dir.filePath("plain.txt")});  // saved: no question
    EXPECT_EQ(int(prompts.Confirmations.size()), asked);
    ASSERT_EQ(Doc().ElementCount, 1);
    EXPECT_EQ(Doc().Elements[0].Source, "plain");
}

// A file passes on the extension in any case, on the header at its start, or as plain text
// beginning with a canvas line. A file holding only the header's first four bytes, a picture, a
// folder named like a project, and a missing file all fail.
TEST(Desktop, ProjectFilesAreRecognised) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.VESK"), "anything");
    WriteFile(dir.filePath("package.bin"), "VESK project    \0\0\0\0");
    WriteFile(dir.filePath("plain"), "canvas 0 0 10 10\n");
    WriteFile(dir.filePath("short"), "VESK");
    WriteFile(dir.filePath("picture.png"), "\x89PNG\r\n");
    QDir().mkpath(dir.filePath("folder.vesk"));
    for (const char* name : {"a.VESK", "package.bin", "plain"}) EXPECT_TRUE(IsProjectFile(dir.filePath(name))) << name;
    for (const char* name : {"short", "picture.png", "folder.vesk", "missing.vesk"})
        EXPECT_FALSE(IsProjectFile(dir.filePath(name))) << name;
}

// With no guide installed F1 opens nothing, and the message names the path under the program's own
// prefix. The system copy is opened once it exists, and the prefix copy is preferred once both
// exist; Guide stays null because the desktop opened the file.
TEST_F(MainWindowTest, HelpOpensTheInstalledUserGuide) {
    const DataFolders folders(dir.filePath("user"), {dir.filePath("system")});
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_TRUE(prompts.Opened.isEmpty());
    ASSERT_FALSE(prompts.Asked.isEmpty());
    EXPECT_TRUE(prompts.Asked.last().contains(dir.filePath("share/doc/vesk-editor/user-guide.md")));

    const QString system = dir.filePath("system/doc/vesk-editor/user-guide.md");
    WriteFile(system, "# guide");
    Trigger("ActionHelp");
    EXPECT_EQ(prompts.Opened, QStringList{system});
    const QString beside = dir.filePath("share/doc/vesk-editor/user-guide.md");  // the program's own prefix first
    WriteFile(beside, "# guide");
    Trigger("ActionHelp");
    EXPECT_EQ(prompts.Opened.last(), beside);
    EXPECT_EQ(window->Guide(), nullptr);  // the desktop opened it
}

// When the desktop cannot open the file, the attempt is still recorded, and the editor shows the
// guide in its own window without a message.
TEST_F(MainWindowTest, HelpShowsTheGuideItselfWhenTheDesktopCannotOpenIt) {
    const DataFolders folders(dir.filePath("user"), {dir.filePath("system")});
    const QString guide = dir.filePath("share/doc/vesk-editor/user-guide.md");
    WriteFile(guide, "# Vesk guide\n\nSome *words* here.\n");
    prompts.DesktopOpensFiles = false;
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(prompts.Opened, QStringList{guide});  // tried first
    ASSERT_NE(window->Guide(), nullptr);
    EXPECT_TRUE(window->Guide()->isVisible());
    EXPECT_TRUE(prompts.Asked.isEmpty());
    // Drawn from its Markdown: a heading, then the text without its marks.
    const QTextDocument& text = *window->Guide()->Browser()->document();
    EXPECT_EQ(text.firstBlock().text(), "Vesk guide");
    EXPECT_EQ(text.firstBlock().blockFormat().headingLevel(), 1);
    EXPECT_TRUE(text.toPlainText().contains("Some words here."));

    // A guide that cannot be read says so and leaves the window as it was.
    window->Guide()->close();
    QFile::remove(guide);
    QDir().mkpath(guide);  // a folder by the guide's name
    // One byte over the limit: the prefix path is now a folder, and the system copy is too large,
    // so neither can be read and the window keeps the guide it showed before.
    WriteFile(dir.filePath("system/doc/vesk-editor/user-guide.md"), QByteArray(kMaxGuideBytes + 1, 'x'));
    Trigger("ActionHelp");
    ASSERT_EQ(prompts.Asked.size(), 1);
    EXPECT_TRUE(prompts.Asked[0].contains("larger than 8 MiB")) << prompts.Asked[0].toStdString();
    EXPECT_FALSE(window->Guide()->isVisible());
    EXPECT_EQ(text.firstBlock().text(), "Vesk guide");
}

}  // namespace
}  // namespace vesk
