#pragma once
// The export dialog: the canvas as a JPEG or an opaque PNG (or WebP), or the
// elements alone as a transparent PNG (or lossless WebP) with an HTML page
// that previews it. Created once and reused; "Preview after Save" keeps its
// state between exports; the scale (1x, 2x, 3x) applies to every export and
// is remembered between runs.
//
// Before showing it, the main window hands it the document and the work
// picture composed without view offset or selection marks (SetSource).
// The click handlers are public slots: each asks for a file name, confirms
// overwriting, writes, previews and closes the dialog or leaves it open.
#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vesk {

class Document;
class Prompts;
class Picture;
struct ExportResult;

inline constexpr const char* kJpegFilter = "JPEG Picture (*.jpg)";
inline constexpr const char* kPngFilter = "Portable Network Graphics (PNG) (*.png)";
inline constexpr const char* kWebpFilter = "WebP image (*.webp)";
inline constexpr const char* kExportScaleKey = "Export/Scale";
inline constexpr const char* kRewriteCaption = "Rewrite confirmation";
inline constexpr const char* kRewriteText = "The file exists. Are you sure to rewrite it?";

class TSavePNGForm : public QDialog {
    Q_OBJECT
public:
    TSavePNGForm(QWidget* owner, Prompts& prompts);

    QPushButton* jpegButton = nullptr;            // "Jpeg 90%", Tag 11
    QPushButton* pngButton = nullptr;             // "Save as PNG", Tag 1
    QPushButton* transparentPngButton = nullptr;  // "Save as Transparent PNG"
    QCheckBox* previewCheck = nullptr;            // "Preview after Save"
    QComboBox* scaleCombo = nullptr;              // "1x", "2x", "3x"

    // The scale the exports are made at: 1, 2 or 3.
    int ExportScale() const;

    // What to export. The dialog never owns either. Without a work picture
    // the canvas is composed afresh from the document.
    void SetSource(const Document* document, const Picture* workBitmap);

    static int Tag(const QPushButton* button);

public slots:
    void saveJPGClick();
    void savePNGClick();
    void SaveTrPNGClick();

private:
    enum class Kind { Jpeg, Png, Transparent };
    std::optional<QString> AskFileName(Kind kind);
    // Writes the export of `kind` to `path` in the format its name asks for,
    // at the chosen scale; at 1x an opaque export writes `canvas`.
    ExportResult WriteExport(Kind kind, const QString& path, const Picture& canvas);
    bool MayWrite(const QString& path);
    bool BuildCanvas(Picture& out, QString& error) const;
    void Preview(const QString& path);

    Prompts& prompts_;
    const Document* document_ = nullptr;
    const Picture* workBitmap_ = nullptr;
};

}  // namespace vesk
