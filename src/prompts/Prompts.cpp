/*
 * Shows the Prompts questions with Qt widgets in QtPrompts, and answers them from queues filled by
 * tests in ScriptedPrompts, which records each question for later checks. WithChosenTypeExtension
 * is shared: QtPrompts::SaveFile uses it to finish names chosen under a filter with several types.
 * In QtPrompts every dialog except Notice is modal and returns only once the user answers.
 */
#include "prompts/Prompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace vesk {

Answer QtPrompts::Confirm(QWidget* parent, const QString& caption, const QString& text, Buttons buttons) {
    // YesCancel is the default set. Escape or closing the box falls to the default case and maps
    // to Cancel.
    QMessageBox::StandardButtons set = QMessageBox::Yes | QMessageBox::Cancel;
    if (buttons == Buttons::YesNoCancel) set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (buttons == Buttons::OkCancel) set = QMessageBox::Ok | QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, caption, text, set, parent);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return Answer::Cancel;
    }
}

void QtPrompts::Message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Vesk Editor"), text);
}

void QtPrompts::Error(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Vesk Editor"), text);
}

void QtPrompts::Notice(QWidget* parent, const QString& text) {
    // The box is non-modal and deletes itself on close, so the call returns at once and no one
    // else has to free it.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Vesk Editor"), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

std::optional<QString> QtPrompts::OpenFile(QWidget* parent, const FileQuestion& q) {
    const QString name = QFileDialog::getOpenFileName(parent, q.Caption, q.Folder, q.Filter);
    // A cancelled dialog returns an empty name, which is reported as no answer.
    if (name.isEmpty()) return std::nullopt;
    return name;
}

QString WithChosenTypeExtension(const QString& name, const QString& typeFilter) {
    // Takes the text inside the last parentheses: "Portable Network Graphics (PNG) (*.png)" gives
    // ["*.png"], so "banner" becomes "banner.png" while "banner.PNG" is kept.
    const QStringList patterns = typeFilter.section('(', -1).section(')', 0, 0).split(' ', Qt::SkipEmptyParts);
    for (const QString& pattern : patterns)
        if (name.endsWith(pattern.mid(1), Qt::CaseInsensitive)) return name;
    // Only a first pattern of the form "*.ext" is appended.
    if (patterns.isEmpty() || !patterns.first().startsWith(QStringLiteral("*."))) return name;
    return name + patterns.first().mid(1);
}

std::optional<QString> QtPrompts::SaveFile(QWidget* parent, const FileQuestion& q) {
    // The callers confirm overwriting themselves where they must.
    QFileDialog dialog(parent, q.Caption, q.Folder, q.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!q.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(q.DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    // With a single-type filter the name is returned as chosen.
    return q.Filter.contains(QStringLiteral(";;")) ? WithChosenTypeExtension(chosen, dialog.selectedNameFilter())
                                                   : chosen;
}

std::optional<int32_t> QtPrompts::PickColor(QWidget* parent, int32_t initial) {
    const uint32_t c = uint32_t(initial);
    // For example, 0x0000FF unpacks to red 255, green 0 and blue 0.
    const QColor chosen =
        QColorDialog::getColor(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), parent);
    if (!chosen.isValid()) return std::nullopt;
    // Packs the colour back with red in the low byte and blue in the third; the top byte stays
    // zero.
    return int32_t(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

int QtPrompts::RunDialog(QDialog& dialog) { return dialog.exec(); }

bool QtPrompts::OpenExternally(const QString& fileOrUrl) {
    // "/tmp/a.png" becomes a file URL, while anything containing "://" is passed on as a URL.
    const QUrl url = fileOrUrl.contains(QStringLiteral("://")) ? QUrl(fileOrUrl) : QUrl::fromLocalFile(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

Answer ScriptedPrompts::Confirm(QWidget*, const QString& caption, const QString& text, Buttons buttons) {
    Asked << caption;
    Confirmations << Confirmation{caption, text, buttons};
    // An empty queue answers Cancel, which callers treat as a refusal.
    if (Answers.empty()) return Answer::Cancel;
    const Answer a = Answers.front();
    Answers.pop_front();
    return a;
}

void ScriptedPrompts::Message(QWidget*, const QString& text) { Asked << text; }
void ScriptedPrompts::Error(QWidget*, const QString& text) { Asked << text; }

std::optional<QString> ScriptedPrompts::OpenFile(QWidget*, const FileQuestion& q) {
    // The question is recorded even when no answer is queued.
    FileQuestions << q;
    if (Files.empty()) return std::nullopt;
    // Taken as a QString, not an optional: GCC 12 warns (wrongly) that a
    // moved optional<QString> may be uninitialised.
    if (!Files.front()) {
        // A queued nullopt is consumed and acts as a cancelled dialog.
        Files.pop_front();
        return std::nullopt;
    }
    const QString f = *Files.front();
    Files.pop_front();
    return f;
}

// Shares the Files queue with OpenFile and adds no extension, so tests must queue full names in
// the order of the calls.
std::optional<QString> ScriptedPrompts::SaveFile(QWidget* parent, const FileQuestion& q) { return OpenFile(parent, q); }

std::optional<int32_t> ScriptedPrompts::PickColor(QWidget*, int32_t) {
    if (Colors.empty()) return std::nullopt;
    auto c = Colors.front();
    Colors.pop_front();
    return c;
}

// Without a handler nothing is shown, and the dialog counts as rejected.
int ScriptedPrompts::RunDialog(QDialog& dialog) { return DialogHandler ? DialogHandler(dialog) : QDialog::Rejected; }

}  // namespace vesk
