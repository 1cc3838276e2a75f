#pragma once
// Every question the editor asks the user goes through this interface:
// message boxes, confirmations, file and colour dialogs, modal dialogs and
// "open with the default application". The windows use QtPrompts; tests
// answer with ScriptedPrompts, without a screen and without nested event loops.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace vesk {

enum class Answer { Yes, No, Cancel, Ok };

enum class Buttons { YesCancel, YesNoCancel, OkCancel };

struct FileQuestion {
    QString Caption;
    QString Folder;  // where the dialog starts
    QString Filter;  // Qt form: "Project Files (*.vesk)"
    QString DefaultSuffix;
};

// A name chosen in a save dialog that offers several types: unless it ends
// in one of the chosen type's patterns (any letter case), the type's first
// extension is appended, so choosing "WebP image (*.webp)" and typing
// "banner" gives "banner.webp". QtPrompts::SaveFile applies it when the
// filter offers more than one type.
QString WithChosenTypeExtension(const QString& name, const QString& typeFilter);

class Prompts {
public:
    virtual ~Prompts() = default;
    // A confirmation with the question icon.
    virtual Answer Confirm(QWidget* parent, const QString& caption, const QString& text, Buttons buttons) = 0;
    // A plain message with an OK button.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // An error message.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // A message that waits for nobody: it stays up until closed while the
    // window goes on working.
    virtual void Notice(QWidget* parent, const QString& text) = 0;
    virtual std::optional<QString> OpenFile(QWidget* parent, const FileQuestion& question) = 0;
    virtual std::optional<QString> SaveFile(QWidget* parent, const FileQuestion& question) = 0;
    // A colour as the command language writes it (0x00BBGGRR).
    virtual std::optional<int32_t> PickColor(QWidget* parent, int32_t initial) = 0;
    // Shows a dialog modally; returns its result (QDialog::Accepted / Rejected).
    virtual int RunDialog(QDialog& dialog) = 0;
    // Opens a file or a web address with the system's default application;
    // false when the desktop could not start one.
    virtual bool OpenExternally(const QString& fileOrUrl) = 0;
};

class QtPrompts : public Prompts {
public:
    Answer Confirm(QWidget* parent, const QString& caption, const QString& text, Buttons buttons) override;
    void Message(QWidget* parent, const QString& text) override;
    void Error(QWidget* parent, const QString& text) override;
    void Notice(QWidget* parent, const QString& text) override;
    std::optional<QString> OpenFile(QWidget* parent, const FileQuestion& question) override;
    std::optional<QString> SaveFile(QWidget* parent, const FileQuestion& question) override;
    std::optional<int32_t> PickColor(QWidget* parent, int32_t initial) override;
    int RunDialog(QDialog& dialog) override;
    bool OpenExternally(const QString& fileOrUrl) override;
};

// Answers from queues filled by a test; what was asked is kept for checks.
class ScriptedPrompts : public Prompts {
public:
    std::deque<Answer> Answers;                 // for Confirm
    std::deque<std::optional<QString>> Files;   // for OpenFile and SaveFile
    std::deque<std::optional<int32_t>> Colors;  // for PickColor
    // Runs a modal dialog: the test fills the controls and returns the result.
    std::function<int(QDialog&)> DialogHandler;

    struct Confirmation {
        QString Caption, Text;
        Buttons Set;
    };
    QStringList Asked;  // captions of confirmations, texts of messages and errors
    QList<Confirmation> Confirmations;
    QStringList Opened;             // OpenExternally arguments
    bool DesktopOpensFiles = true;  // what OpenExternally answers
    QStringList Notices;            // texts of notices, which ask nothing
    QList<FileQuestion> FileQuestions;

    Answer Confirm(QWidget*, const QString& caption, const QString& text, Buttons) override;
    void Message(QWidget*, const QString& text) override;
    void Error(QWidget*, const QString& text) override;
    void Notice(QWidget*, const QString& text) override { Notices << text; }
    std::optional<QString> OpenFile(QWidget*, const FileQuestion& question) override;
    std::optional<QString> SaveFile(QWidget*, const FileQuestion& question) override;
    std::optional<int32_t> PickColor(QWidget*, int32_t initial) override;
    int RunDialog(QDialog& dialog) override;
    bool OpenExternally(const QString& fileOrUrl) override {
        Opened << fileOrUrl;
        return DesktopOpensFiles;
    }
};

}  // namespace vesk
