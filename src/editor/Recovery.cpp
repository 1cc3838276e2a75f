/*
 * Guards unsaved work through recovery copies and offers them back at start-up. A timer repeatedly
 * calls Check. Check compares a snapshot of the window's changed document with the one last handed
 * to the writer, and submits it only when it differs. An unchanged document makes Check call
 * Discard, which removes the copy and forgets the snapshot. OfferRecovery uses the store's first
 * left copy. It opens that copy into the window's document and then records it as already written,
 * so the next Check does not write the same content again.
 */
#include "editor/Recovery.h"

#include <QDateTime>
#include <QStandardPaths>

#include "document/Project.h"
#include "editor/MainUnit.h"
#include "prompts/Prompts.h"

namespace vesk {

namespace {

constexpr int kDefaultIntervalMs = 5000;

// Keeps only the file name part and cuts five characters where FindIgnoringCase finds ".vesk";
// "/work/Plan.VESK" becomes "Plan" in quotes.
QString ProjectNameForQuestion(const std::string& projectFileName) {
    if (projectFileName.empty()) return QStringLiteral("an unnamed project");
    std::string name = FileNamePart(projectFileName);
    const size_t ext = FindIgnoringCase(name, ".vesk");
    if (ext != std::string::npos) name.erase(ext, 5);
    return "\"" + QString::fromStdString(name) + "\"";
}

bool SamePictures(const PackagePicture& a, const PackagePicture& b) {
    return a.Bitmap == b.Bitmap && a.Source == b.Source && a.AsPng == b.AsPng;
}

}  // namespace

QString RecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

// The variable counts only when it parses and is positive: "0", "-5" or "abc" all give 5000.
int RecoveryIntervalMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VESK_RECOVERY_INTERVAL_MS", &ok);
    return ok && ms > 0 ? ms : kDefaultIntervalMs;
}

RecoveryController::RecoveryController(TMainForm& window, Prompts& prompts, const QString& folder)
    : window_(window), prompts_(prompts), store_(folder.toStdString()), writer_(store_, codec_) {
    timer_.setInterval(RecoveryIntervalMs());
    QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
    // With a store that is not Ok the timer never starts, so no copies are written.
    if (store_.Ok()) timer_.start();
}

RecoveryController::~RecoveryController() {
    timer_.stop();
    Discard();
}

bool RecoveryController::SameAsWritten(const PackageSnapshot& s) const {
    return s.Lines == written_.Lines && std::equal(s.Pictures.begin(), s.Pictures.end(), written_.Pictures.begin(),
                                                   written_.Pictures.end(), SamePictures);
}

void RecoveryController::Check() {
    const Document& doc = window_.Doc;
    if (!doc.Changed()) {
        if (haveCopy_) Discard();
        return;
    }
    // A non-empty LastError clears haveCopy_, so the comparison below cannot skip and the same
    // snapshot is submitted again.
    if (haveCopy_ && !writer_.GetStats().LastError.empty()) haveCopy_ = false;  // try the failed write again
    PackageSnapshot snapshot = SnapshotForPackage(doc);
    // A copy is skipped only when the project name, lines and pictures all match; renaming the
    // project alone forces a new write.
    if (haveCopy_ && writtenProject_ == doc.ProjectFileName && SameAsWritten(snapshot)) return;
    written_ = snapshot;
    writtenProject_ = doc.ProjectFileName;
    haveCopy_ = true;
    writer_.Submit(std::move(snapshot), doc.ProjectFileName);
}

void RecoveryController::Discard() {
    writer_.Remove();
    haveCopy_ = false;
    written_ = {};
    writtenProject_.clear();
}

bool RecoveryController::OfferRecovery() {
    const std::vector<RecoveryCopy> copies = store_.LeftCopies();
    if (copies.empty()) return false;
    const RecoveryCopy& copy = copies.front();
    const QString when = QDateTime::fromSecsSinceEpoch(copy.SavedAt).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const Answer answer = prompts_.Confirm(
        &window_, QStringLiteral("Recovery"),
        "Recover unsaved work of " + ProjectNameForQuestion(copy.ProjectFileName) + " from " + when + "?",
        Buttons::YesNoCancel);
    // Cancel neither deletes nor opens, so the copy stays for a later start.
    if (answer == Answer::No) store_.Delete(copy);
    // Another editor started at the same time may have taken the copy meanwhile.
    if (answer != Answer::Yes || !IsRegularFile(copy.PackagePath)) return false;

    Document& doc = window_.Doc;
    // Kept so a failed opening can put back the name the document had before.
    const std::string argument = doc.ProjectFileName;
    window_.ResetEditing();
    OpenReport report;
    if (OpenProjectFile(doc, copy.PackagePath, &report) != OpenOutcome::Opened) {
        const std::string aside = store_.SetAside(copy);
        NewDocument(doc);  // nothing half-replayed stays
        doc.ProjectFileName = argument;
        prompts_.Error(&window_, "The recovery copy could not be opened; it was set aside as " +
                                     QString::fromStdString(aside) + ".");
        return false;
    }
    doc.ProjectFileName = copy.ProjectFileName;
    window_.SetCaption(copy.ProjectFileName.empty() ? "Vesk Editor" : ProjectCaption(copy.ProjectFileName));
    doc.EditedWithoutHistory = true;  // unsaved: Save writes it to the project's file
    std::string error;
    // Only an adopted copy is recorded as written; otherwise the first Check writes a fresh one.
    if (store_.Adopt(copy, error)) {
        written_ = SnapshotForPackage(doc);
        writtenProject_ = doc.ProjectFileName;
        haveCopy_ = true;
    }
    window_.UpdateActions();
    window_.RedrawCanvas();
    window_.TellWhatOpeningLeftOut(report, "the recovered work of " + ProjectNameForQuestion(copy.ProjectFileName));
    return true;
}

}  // namespace vesk
