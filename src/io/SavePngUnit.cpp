/*
 * Runs the export dialog. Each button handler asks for a file name, builds or reuses the canvas,
 * confirms overwriting, writes through the render layer and may then open the result. The scale
 * lives in the combo box and in the editor's settings, and WriteExport reads it at write time.
 * SetSource must be called before any click. With no document, a click that gets a file name ends
 * in an error message. AskFileName fixes the extension and remembers the folder, and WriteExport
 * picks the file format from the kind and the name.
 */
#include "io/SavePngUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "document/Document.h"
#include "prompts/Prompts.h"
#include "prompts/Settings.h"
#include "prompts/StartFolders.h"
#include "render/Export.h"
#include "render/ExportScale.h"

namespace vesk {
namespace {

// Converts as UTF-8 both ways, so names with non-ASCII letters survive the trip through the render
// layer's std::string API.
QString FromStd(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }

// Uses the same organisation and application name as StartFolders, so the export scale is kept in
// the same settings file as the remembered folders.
QSettings EditorSettings() { return QSettings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName)); }

// The test ignores letter case, so "Banner.WEBP" counts. It alone decides WebP, both for keeping a
// chosen name and for the format written.
bool IsWebpName(const QString& path) { return path.endsWith(QStringLiteral(".webp"), Qt::CaseInsensitive); }

}  // namespace

TSavePNGForm::TSavePNGForm(QWidget* owner, Prompts& prompts)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), prompts_(prompts) {
    setObjectName(QStringLiteral("SavePNGForm"));
    setWindowTitle(QStringLiteral("Export Canvas As"));

    jpegButton = new QPushButton(QStringLiteral("Jpeg 90%"), this);
    jpegButton->setObjectName(QStringLiteral("saveJPG"));
    jpegButton->setProperty("Tag", 11);
    pngButton = new QPushButton(QStringLiteral("Save as PNG"), this);
    pngButton->setObjectName(QStringLiteral("savePNG"));
    pngButton->setProperty("Tag", 1);
    transparentPngButton = new QPushButton(QStringLiteral("Save as Transparent PNG"), this);
    transparentPngButton->setObjectName(QStringLiteral("SaveTrPNG"));
    previewCheck = new QCheckBox(QStringLiteral("Preview after Save"), this);
    previewCheck->setObjectName(QStringLiteral("PC"));
    previewCheck->setChecked(true);
    scaleCombo = new QComboBox(this);
    scaleCombo->setObjectName(QStringLiteral("Scale"));
    scaleCombo->addItems({QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("3x")});
    scaleCombo->setToolTip(QStringLiteral("Export at this multiple of the canvas size, for high-density screens"));
    // The stored scale is clamped to 1..3 before it becomes an index: a stored 5 gives index 2,
    // and a missing key gives 1, so index 0. The index is set before the signal is connected, so
    // restoring it does not write the value back.
    scaleCombo->setCurrentIndex(std::clamp(EditorSettings().value(kExportScaleKey, 1).toInt(), 1, 3) - 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(jpegButton);
    layout->addWidget(pngButton);
    layout->addWidget(transparentPngButton);
    layout->addWidget(scaleCombo);
    layout->addWidget(previewCheck);

    // Each change is saved at once, with index 0..2 stored as scale 1..3.
    connect(scaleCombo, &QComboBox::currentIndexChanged, this,
            [](int index) { EditorSettings().setValue(kExportScaleKey, index + 1); });

    connect(jpegButton, &QPushButton::clicked, this, &TSavePNGForm::saveJPGClick);
    connect(pngButton, &QPushButton::clicked, this, &TSavePNGForm::savePNGClick);
    connect(transparentPngButton, &QPushButton::clicked, this, &TSavePNGForm::SaveTrPNGClick);
}

void TSavePNGForm::SetSource(const Document* document, const Picture* workBitmap) {
    document_ = document;
    workBitmap_ = workBitmap;
}

int TSavePNGForm::ExportScale() const { return scaleCombo->currentIndex() + 1; }

// A button without the property, such as the transparent one, gives 0.
int TSavePNGForm::Tag(const QPushButton* button) { return button->property("Tag").toInt(); }

std::optional<QString> TSavePNGForm::AskFileName(Kind kind) {
    FileQuestion q;
    q.Caption = windowTitle();
    // Without a document the project name is empty, so the start folder comes from the last
    // picture folder or the fallbacks.
    q.Folder = StartFolder(FileKind::Picture, document_ ? document_->ProjectFileName : std::string());
    // The PNG and transparent exports also offer WebP. The two types joined by ";;" make SaveFile
    // append the chosen type's extension.
    q.Filter = kind == Kind::Jpeg ? QString::fromLatin1(kJpegFilter)
                                  : QString::fromLatin1(kPngFilter) + ";;" + QString::fromLatin1(kWebpFilter);
    std::optional<QString> chosen = prompts_.SaveFile(this, q);
    // Cancelling and an empty name both end here, before any folder is remembered.
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    RememberFolder(FileKind::Picture, *chosen);
    // A WebP name is kept as typed so that WriteExport can pick WebP from it. A JPEG export never
    // takes this branch.
    if (kind != Kind::Jpeg && IsWebpName(*chosen)) return chosen;
    const char* extension = kind == Kind::Jpeg ? ".jpg" : ".png";
    return FromStd(WithExportExtension(ToStd(*chosen), extension));
}

ExportResult TSavePNGForm::WriteExport(Kind kind, const QString& path, const Picture& canvas) {
    ExportRequest request;
    // For example, kind Png with path "a.webp" gives WebP, while kind Jpeg ignores the name.
    request.Format = kind == Kind::Jpeg ? CanvasFormat::Jpeg
                     : IsWebpName(path) ? CanvasFormat::WebP
                                        : CanvasFormat::Png;
    request.Transparent = kind == Kind::Transparent;
    request.Scale = ExportScale();
    ExportResult result;
    if (!document_) {
        result.Error = "There is nothing to export.";
    } else if (request.Transparent || request.Scale != 1) {
        result = ExportToFile(*document_, ToStd(path), request);
    } else {
        result = WriteExportPicture(canvas, ToStd(path), request);  // at 1x, the canvas as built
    }
    return result;
}

bool TSavePNGForm::MayWrite(const QString& path) {
    // A new file is written without asking. For an existing file only Yes allows the write; Cancel
    // or closing the box refuses it.
    if (!QFileInfo::exists(path)) return true;
    return prompts_.Confirm(this, QString::fromLatin1(kRewriteCaption), QString::fromLatin1(kRewriteText),
                            Buttons::YesCancel) == Answer::Yes;
}

// The canvas area of the work picture, or a fresh composition of the
// document when no work picture was given.
bool TSavePNGForm::BuildCanvas(Picture& out, QString& error) const {
    ExportResult result;
    // Copying needs both pointers, because the canvas rectangle comes from the document.
    if (workBitmap_ && document_)
        result = CopyCanvasArea(*workBitmap_, document_->CanvasRect, out);
    else if (document_)
        result = ComposeCanvasForExport(*document_, out);
    else
        result.Error = "There is nothing to export.";
    // ExportResult tests as its success flag, and its error text is copied only on failure.
    if (!result) error = FromStd(result.Error);
    return result.Ok;
}

void TSavePNGForm::Preview(const QString& path) {
    // A failure to open the file is not reported.
    if (previewCheck->isChecked()) prompts_.OpenExternally(path);
}

void TSavePNGForm::saveJPGClick() {
    const std::optional<QString> path = AskFileName(Kind::Jpeg);
    // Errors here are prefixed with "Error: ", while the PNG handlers show the bare text.
    if (path) {
        // The quality is the button's tag less 2, times 10: 90.
        static_assert(kJpegQuality == (11 - 2) * 10);
        Picture canvas;
        QString error;
        if (!BuildCanvas(canvas, error)) {
            prompts_.Error(this, QStringLiteral("Error: ") + error);
        } else if (MayWrite(*path)) {
            const ExportResult written = WriteExport(Kind::Jpeg, *path, canvas);
            if (written)
                Preview(*path);
            else
                prompts_.Error(this, QStringLiteral("Error: ") + FromStd(written.Error));
        }
    }
    // Closes in every case, cancel and errors included, unlike the PNG handlers, which stay open
    // after an error.
    reject();
}

void TSavePNGForm::savePNGClick() {
    const std::optional<QString> path = AskFileName(Kind::Png);
    // Cancelling the file name leaves the dialog open.
    if (!path) return;
    Picture canvas;
    QString error;
    if (!BuildCanvas(canvas, error)) {
        prompts_.Error(this, error);
        return;
    }
    // Refusing the overwrite still closes the dialog, but a write error returns early and keeps it
    // open for another try.
    if (MayWrite(*path)) {
        const ExportResult written = WriteExport(Kind::Png, *path, canvas);
        if (!written) {
            prompts_.Error(this, FromStd(written.Error));
            return;
        }
        Preview(*path);
    }
    reject();
}

void TSavePNGForm::SaveTrPNGClick() {
    const std::optional<QString> path = AskFileName(Kind::Transparent);
    // The overwrite is asked before the document is checked, and no canvas is built, because the
    // transparent export always renders from the document.
    if (!path || !MayWrite(*path)) return;
    if (!document_) {
        prompts_.Error(this, QStringLiteral("There is nothing to export."));
        return;
    }
    const ExportResult written = WriteExport(Kind::Transparent, *path, Picture());
    if (!written) {
        prompts_.Error(this, FromStd(written.Error));
        return;
    }
    // Opens the path the export reports, not the chosen file name.
    Preview(FromStd(written.PreviewPath));
    reject();
}

}  // namespace vesk
