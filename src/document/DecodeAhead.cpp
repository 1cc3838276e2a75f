/*
 * Decodes a package's picture blocks on worker threads ahead of the replay and hands each result
 * over by block number. The constructor fills jobs_ and the sorted order_, and workers start
 * blocks in that order, at most kWindow past reached_. Reached and Take, called by the replay,
 * move reached_ on: this widens the window and drops results of blocks already passed. mutex_
 * guards all shared state, and changed_ wakes both sides.
 */
#include "document/DecodeAhead.h"

#include <algorithm>
#include <system_error>

#include "document/Document.h"
#include "document/Tokens.h"

namespace vesk {

DecodeAhead::DecodeAhead(std::shared_ptr<const InputFile> file, const std::vector<EmbeddedBlock>& blocks,
                         const std::vector<int32_t>& wanted, PictureCodec& codec, uint64_t maxBlockBytes,
                         unsigned threads)
    : file_(std::move(file)), codec_(codec), maxBlockBytes_(maxBlockBytes) {
    for (const int32_t number : wanted) {
        // Block 0, numbers past the table and repeats get no job.
        if (number <= 0 || size_t(number) >= blocks.size() || jobs_.count(number)) continue;
        order_.push_back(number);
        jobs_[number] = Job{blocks[size_t(number)].Offset, blocks[size_t(number)].Size, std::nullopt, false};
    }
    std::sort(order_.begin(), order_.end());
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // There are never more workers than jobs, so an empty wanted list starts none.
    threads = unsigned(std::min<size_t>(threads, order_.size()));
    try {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer threads to be had: blocks no worker takes, Take decodes itself.
    }
}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // A worker checks stopping_ only while it waits, so it finishes the block in hand before
    // joining.
    for (std::thread& worker : workers_) worker.join();
}

DecodeAhead::Result DecodeAhead::Decode(uint64_t offset, uint64_t size) {
    Result result;
    try {
        std::string error;  // a block that cannot be read gives nothing, as in the replay
        auto bytes = file_->ReadBlock(offset, size, maxBlockBytes_, error);
        // If the read gives no bytes, Decoded stays empty. An exception from the read or the
        // decode is kept in Failure rather than escaping the thread.
        if (bytes) result.Decoded = codec_.DecodeConcurrently(std::move(*bytes), result.Unreadable);
    } catch (...) {
        result.Failure = std::current_exception();
    }
    return result;
}

void DecodeAhead::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock,
                      [this] { return stopping_ || next_ >= order_.size() || order_[next_] <= reached_ + kWindow; });
        if (stopping_ || next_ >= order_.size()) return;
        const int32_t number = order_[next_++];
        const auto job = jobs_.find(number);
        // Skipped when Reached has already let the job go, or when Take is decoding it itself.
        if (job == jobs_.end() || job->second.Running || job->second.Done) continue;
        job->second.Running = true;
        const uint64_t offset = job->second.Offset, size = job->second.Size;
        lock.unlock();
        Result result = Decode(offset, size);
        lock.lock();
        const auto done = jobs_.find(number);
        if (done != jobs_.end()) {
            if (number < reached_)
                jobs_.erase(done);  // the replay has gone past it
            else
                done->second.Done = std::move(result);
        }
        changed_.notify_all();
    }
}

void DecodeAhead::Reached(int32_t number) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        reached_ = std::max(reached_, number);
        for (auto it = jobs_.begin(); it != jobs_.end() && it->first < reached_;)
            it = it->second.Running && !it->second.Done ? std::next(it) : jobs_.erase(it);
    }
    changed_.notify_all();
}

std::optional<DecodeAhead::Result> DecodeAhead::Take(int32_t number) {
    // Drops earlier results and widens the window before this block is looked up.
    Reached(number);
    std::unique_lock<std::mutex> lock(mutex_);
    auto job = jobs_.find(number);
    // Not wanted, or already taken: the caller reads the block itself.
    if (job == jobs_.end()) return std::nullopt;
    if (!job->second.Running) {
        // No worker has started it: decode it here rather than wait.
        job->second.Running = true;
        const uint64_t offset = job->second.Offset, size = job->second.Size;
        lock.unlock();
        Result result = Decode(offset, size);
        lock.lock();
        jobs_.erase(number);
        return result;
    }
    changed_.wait(lock, [&] { return jobs_.at(number).Done.has_value(); });
    Result result = std::move(*jobs_.at(number).Done);
    jobs_.erase(number);
    return result;
}

std::vector<int32_t> BlocksToDecode(const Document& doc, const std::vector<std::string>& lines) {
    std::vector<int32_t> wanted;
    int32_t block = 0;
    for (const std::string& raw : lines) {
        // Once as many loads as blocks have been counted, later loads take no block.
        if (block >= doc.EmbeddedCount) break;
        const std::string line = NulsAsSpaces(raw);
        const auto tokens = Tokenize(line);
        if (tokens.empty() || tokens[0] != "load") continue;
        // Every "load" counts, so the n-th is block n even when its picture is on disk.
        ++block;
        const std::string path(TrimBlanks(RestOfLine(line, 4)));
        if (!IsRegularFile(PictureFileOnDisk(doc, path))) wanted.push_back(block);
    }
    return wanted;
}

}  // namespace vesk
