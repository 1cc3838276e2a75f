#pragma once
// Decoding a package's picture blocks on worker threads while the replay
// runs: the blocks the "load" lines will take are decoded ahead, in the order
// the replay needs them, a few at most ahead of it, and handed over by block
// number. A block nobody asked ahead for is read and decoded by the replay
// itself, as before.
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/FileIO.h"
#include "document/Services.h"

namespace vesk {

struct EmbeddedBlock;

class DecodeAhead {
public:
    // What reading and decoding one block gave, exactly as the replay's own
    // read and decode would.
    struct Result {
        std::optional<PictureCodec::Decoded> Decoded;  // nothing: unreadable block or data
        std::string Unreadable;                        // the codec's reason, as UnreadableFormat
        std::exception_ptr Failure;                    // thrown by the codec, rethrown by Take
    };

    // Starts up to `threads` workers (0: one per core) decoding `wanted`
    // (block numbers in the order the replay takes them) from `blocks` of `file`.
    DecodeAhead(std::shared_ptr<const InputFile> file, const std::vector<EmbeddedBlock>& blocks,
                const std::vector<int32_t>& wanted, PictureCodec& codec, uint64_t maxBlockBytes, unsigned threads = 0);
    // Stops the workers after the blocks in hand.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The replay has reached block `number` (taken or not): workers may run
    // further ahead, and results of earlier blocks are let go.
    void Reached(int32_t number);
    // The result of block `number` when it was wanted (waiting for it);
    // nothing when it was not, and the caller reads it itself.
    std::optional<Result> Take(int32_t number);

    // Blocks decoded ahead of a replay at most, beyond the one it is at.
    static constexpr int32_t kWindow = 8;

private:
    struct Job {
        uint64_t Offset = 0, Size = 0;
        std::optional<Result> Done;
        bool Running = false;
    };
    void Work();
    Result Decode(uint64_t offset, uint64_t size);

    std::shared_ptr<const InputFile> file_;
    PictureCodec& codec_;
    uint64_t maxBlockBytes_;
    std::vector<int32_t> order_;   // wanted block numbers, in replay order
    std::map<int32_t, Job> jobs_;  // by block number
    size_t next_ = 0;              // the next entry of order_ to start
    int32_t reached_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;  // last: start after everything they use
};

// The picture blocks a replay of `lines` will take from the package, in
// order: the n-th "load" line takes block n (while there are blocks) and
// reads it only when its own picture file is gone.
std::vector<int32_t> BlocksToDecode(const class Document& doc, const std::vector<std::string>& lines);

}  // namespace vesk
