#pragma once
// The editor's side of recovery copies: a timer that hands a snapshot of a
// changed document to the writer thread, and the start-up question about a
// copy left by an editor that died.
#include <QString>
#include <QTimer>
#include <memory>

#include "document/Recovery.h"
#include "render/QtPictureCodec.h"

namespace vesk {

class Prompts;
class TMainForm;

// FOLDER/recovery in the application's local data folder
// (~/.local/share/vesk-editor/recovery; XDG_DATA_HOME moves it).
QString RecoveryFolder();
// How often a changed document is checked: VESK_RECOVERY_INTERVAL_MS, else 5 s.
int RecoveryIntervalMs();

class RecoveryController {
public:
    RecoveryController(TMainForm& window, Prompts& prompts, const QString& folder = RecoveryFolder());
    ~RecoveryController();  // a normal exit: the copy is removed

    // At start-up: asks about the newest copy left by an editor that is no
    // longer running. Yes opens it as the current document (under its
    // project's name, unsaved) and returns true; No deletes it; Cancel keeps
    // it for a later start. A damaged copy is reported and set aside.
    bool OfferRecovery();
    // Writes a copy of a changed document when it differs from the last one,
    // removes the copy of an unchanged one. The timer calls it.
    void Check();
    // The document is saved, new or given up: the copy goes.
    void Discard();

    RecoveryStore& Store() { return store_; }
    RecoveryWriter& Writer() { return writer_; }

private:
    bool SameAsWritten(const PackageSnapshot& snapshot) const;

    TMainForm& window_;
    Prompts& prompts_;
    QtPictureCodec codec_;  // the worker's own
    RecoveryStore store_;
    RecoveryWriter writer_;
    QTimer timer_;
    bool haveCopy_ = false;
    PackageSnapshot written_;
    std::string writtenProject_;
};

}  // namespace vesk
