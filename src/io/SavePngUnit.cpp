#include "io/SavePngUnit.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/Document.h"
#include "editor/Prompts.h"
#include "editor/StartFolders.h"
#include "render/Export.h"

namespace vesk {
namespace {

QString FromStd(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

TSavePNGForm::TSavePNGForm(QWidget* owner, Prompts& prompts)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), prompts_(prompts) {
    setObjectName(QStringLiteral("SavePNGForm"));
    setWindowTitle(QStringLiteral("Export Canvas As"));

    saveJPG = new QPushButton(QStringLiteral("Jpeg 90%"), this);
    saveJPG->setProperty("Tag", 11);
    savePNG = new QPushButton(QStringLiteral("Save as PNG"), this);
    savePNG->setProperty("Tag", 1);
    SaveTrPNG = new QPushButton(QStringLiteral("Save as Transparent PNG"), this);
    PC = new QCheckBox(QStringLiteral("Preview after Save"), this);
    PC->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(saveJPG);
    layout->addWidget(savePNG);
    layout->addWidget(SaveTrPNG);
    layout->addWidget(PC);

    connect(saveJPG, &QPushButton::clicked, this, &TSavePNGForm::saveJPGClick);
    connect(savePNG, &QPushButton::clicked, this, &TSavePNGForm::savePNGClick);
    connect(SaveTrPNG, &QPushButton::clicked, this, &TSavePNGForm::SaveTrPNGClick);
}

void TSavePNGForm::SetSource(const Document* document, const Picture* workBitmap) {
    document_ = document;
    workBitmap_ = workBitmap;
}

int TSavePNGForm::Tag(const QPushButton* button) { return button->property("Tag").toInt(); }

std::optional<QString> TSavePNGForm::AskFileName(Kind kind) {
    FileQuestion q;
    q.Caption = windowTitle();
    q.Folder = StartFolder(FileKind::Picture, document_ ? document_->ProjectFileName : std::string());
    q.Filter = QString::fromLatin1(kind == Kind::Jpeg ? kJpegFilter : kPngFilter);
    std::optional<QString> chosen = prompts_.SaveFile(this, q);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    RememberFolder(FileKind::Picture, *chosen);
    const char* extension = kind == Kind::Jpeg ? ".jpg" : ".png";
    return FromStd(WithExportExtension(ToStd(*chosen), extension));
}

bool TSavePNGForm::MayWrite(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    return prompts_.Confirm(this, QString::fromLatin1(kRewriteCaption), QString::fromLatin1(kRewriteText),
                            Buttons::YesCancel) == Answer::Yes;
}

// The canvas area of the work picture, or a fresh composition of the
// document when no work picture was given.
bool TSavePNGForm::BuildCanvas(Picture& out, QString& error) const {
    ExportResult result;
    if (workBitmap_ && document_)
        result = CopyCanvasArea(*workBitmap_, document_->CanvasRect, out);
    else if (document_)
        result = ComposeCanvasForExport(*document_, out);
    else
        result.Error = "There is nothing to export.";
    if (!result) error = FromStd(result.Error);
    return result.Ok;
}

void TSavePNGForm::Preview(const QString& path) {
    if (PC->isChecked()) prompts_.OpenExternally(path);
}

void TSavePNGForm::saveJPGClick() {
    const std::optional<QString> path = AskFileName(Kind::Jpeg);
    if (path) {
        // The quality is the button's tag less 2, times 10: 90.
        static_assert(kJpegQuality == (11 - 2) * 10);
        Picture canvas;
        QString error;
        if (!BuildCanvas(canvas, error)) {
            prompts_.Error(this, QStringLiteral("Error: ") + error);
        } else if (MayWrite(*path)) {
            const ExportResult written = WriteCanvasPicture(canvas, ToStd(*path), CanvasFormat::Jpeg);
            if (written)
                Preview(*path);
            else
                prompts_.Error(this, QStringLiteral("Error: ") + FromStd(written.Error));
        }
    }
    reject();
}

void TSavePNGForm::savePNGClick() {
    const std::optional<QString> path = AskFileName(Kind::Png);
    if (!path) return;
    Picture canvas;
    QString error;
    if (!BuildCanvas(canvas, error)) {
        prompts_.Error(this, error);
        return;
    }
    if (MayWrite(*path)) {
        const ExportResult written = WriteCanvasPicture(canvas, ToStd(*path), CanvasFormat::Png);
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
    if (!path || !MayWrite(*path)) return;
    if (!document_) {
        prompts_.Error(this, QStringLiteral("There is nothing to export."));
        return;
    }
    const ExportResult written = ExportTransparentPng(*document_, ToStd(*path));
    if (!written) {
        prompts_.Error(this, FromStd(written.Error));
        return;
    }
    Preview(FromStd(written.PreviewPath));
    reject();
}

}  // namespace vesk
