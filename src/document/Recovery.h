#pragma once
// Recovery copies: the package of a document with unsaved changes, kept in a
// folder of the user's so that the work survives a crash of the editor or of
// the machine.
//
// Each running editor owns one slot ID in the folder: "ID.lock", which it
// holds locked for its whole life, "ID.vesk" (the package) and "ID.info" (the
// project the copy belongs to). A copy is left over exactly when no running
// process holds its lock, so two editors never touch each other's copies and
// a killed editor's copy is found at the next start.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/Project.h"

namespace vesk {

struct RecoveryCopy {
    std::string Id;
    std::string PackagePath;      // FOLDER/ID.vesk
    std::string ProjectFileName;  // the project it belongs to; empty for one never saved
    int64_t SavedAt = 0;          // when it was written, seconds since the epoch
};

class RecoveryStore {
public:
    // Creates the folder when needed and claims a fresh slot; Ok() tells
    // whether that worked (without a slot nothing is written).
    explicit RecoveryStore(std::string folder);
    ~RecoveryStore();  // gives the slot up; a copy not removed stays for the next start
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    bool Ok() const { return lock_ >= 0; }
    const std::string& Folder() const { return folder_; }
    const std::string& Id() const { return id_; }
    std::string PackagePath() const { return PathOf(id_, ".vesk"); }

    // Replaces this slot's copy (atomically); false with `error` set.
    bool Write(const std::vector<uint8_t>& package, const std::string& projectFileName, std::string& error);
    // Removes this slot's copy.
    void Remove();
    // Copies whose editor is no longer running, newest first.
    std::vector<RecoveryCopy> LeftCopies() const;
    // Makes a left copy this slot's copy (after it was opened), so that it
    // lives until this editor writes a newer one or removes it.
    bool Adopt(const RecoveryCopy& copy, std::string& error);
    // Deletes a left copy.
    void Delete(const RecoveryCopy& copy) const;
    // Renames a damaged copy to "ID.vesk.damaged", out of the way of later starts;
    // returns the new path.
    std::string SetAside(const RecoveryCopy& copy) const;

private:
    std::string PathOf(const std::string& id, const char* suffix) const { return folder_ + "/" + id + suffix; }
    std::string folder_;
    std::string id_;
    int lock_ = -1;
    std::string infoWritten_;  // the project named in ID.info, when written
    bool infoValid_ = false;
    mutable std::mutex mutex_;
};

// Writes recovery copies on a worker thread. The caller hands over snapshots
// (plain copies with shared, immutable pictures); the worker encodes and
// writes the newest one. Pictures encoded for an earlier copy are reused.
class RecoveryWriter {
public:
    RecoveryWriter(RecoveryStore& store, PictureCodec& codec);
    // Finishes the job in hand and the one waiting, then stops.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Replaces the waiting job by writing this snapshot.
    void Submit(PackageSnapshot snapshot, std::string projectFileName);
    // Replaces the waiting job by removing the copy.
    void Remove();
    // Blocks until no job is waiting or running.
    void WaitIdle();

    struct Stats {
        int Writes = 0;
        int Encoded = 0;         // pictures encoded as PNG, all writes together
        double LastWriteMs = 0;  // encoding and writing of the last copy
        std::string LastError;
    };
    Stats GetStats() const;

private:
    struct Job {
        bool Remove = false;
        PackageSnapshot Snapshot;
        std::string ProjectFileName;
    };
    void Run();
    void Perform(Job& job);

    RecoveryStore& store_;
    PictureCodec& codec_;
    // PNG payloads of snapshots that bring no encodings of their document's.
    EncodedPictures encoded_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    Stats stats_;
    std::thread thread_;  // last: starts after everything it uses exists
};

}  // namespace vesk
