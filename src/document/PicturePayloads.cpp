/*
 * Builds each picture block's payload for a package: the picture file's own bytes where they
 * serve, otherwise a PNG encoding taken from a cache or made on worker threads. EncodedPictures
 * maps a picture's address to a weak reference plus its encoding, all under one mutex, so an entry
 * only counts while its picture lives. PreparePayloads first sorts pictures into ready blocks and
 * pictures waiting for encoding, grouping blocks so a shared picture is encoded once. It then
 * encodes in parallel, rethrows the first failure in queue order, and finally fills the blocks and
 * the cache.
 */
#include "document/PicturePayloads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "document/Project.h"

namespace vesk {

PngBytes EncodedPictures::Find(const PicturePtr& picture) const {
    std::lock_guard<std::mutex> guard(mutex_);
    const auto it = entries_.find(picture.get());
    // The same address may hold a new picture once the old one is gone.
    if (it == entries_.end() || it->second.first.lock() != picture) return nullptr;
    return it->second.second;
}

void EncodedPictures::Keep(const PicturePtr& picture, PngBytes png) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Expired entries are swept only here, so a dead picture's bytes stay in memory until the next
    // Keep; Count skips them meanwhile.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.first.expired() ? entries_.erase(it) : std::next(it);
    entries_[picture.get()] = {picture, std::move(png)};
}

size_t EncodedPictures::Count() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.second.first.expired(); }));
}

bool FileBytesArePayload(const PackagePicture& picture) {
    return picture.Source && picture.Bitmap && picture.Source->Format == "png" &&
           picture.Source->DecodesTo.lock() == picture.Bitmap;
}

PreparedPayloads PreparePayloads(const PackageSnapshot& snapshot, PictureCodec& codec, EncodedPictures* cache,
                                 unsigned threads) {
    PreparedPayloads out;
    out.Blocks.resize(snapshot.Pictures.size());
    // The pictures still to encode, each once, with the blocks waiting for it.
    std::map<const Picture*, std::vector<size_t>> waiting;
    std::vector<PicturePtr> toEncode;
    for (size_t i = 0; i < snapshot.Pictures.size(); ++i) {
        const PackagePicture& p = snapshot.Pictures[i];
        // The aliasing shared_ptr points at Source's Bytes while keeping Source itself alive.
        if (!p.AsPng || !p.Bitmap || FileBytesArePayload(p)) {
            if (p.Source)
                out.Blocks[i] = std::shared_ptr<const std::vector<uint8_t>>(p.Source, &p.Source->Bytes);
            else
                out.Blocks[i] = std::make_shared<const std::vector<uint8_t>>();
            continue;
        }
        // A cache hit fills the block inside the condition and skips encoding.
        if (cache && (out.Blocks[i] = cache->Find(p.Bitmap))) continue;
        auto& blocks = waiting[p.Bitmap.get()];
        // Three elements sharing one bitmap give one queued picture whose waiting list holds all
        // three block indexes.
        if (blocks.empty()) toEncode.push_back(p.Bitmap);
        blocks.push_back(i);
    }
    std::vector<PngBytes> encoded(toEncode.size());
    std::vector<std::exception_ptr> failures(toEncode.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic counter hands each index to exactly one thread.
        for (size_t k; (k = next++) < toEncode.size();) {
            try {
                encoded[k] = std::make_shared<const std::vector<uint8_t>>(codec.EncodePng(*toEncode[k]));
            } catch (...) {
                failures[k] = std::current_exception();
            }
        }
    };
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // With nothing to encode this is 0: no thread starts and work() returns at once.
    threads = unsigned(std::min<size_t>(threads, toEncode.size()));
    std::vector<std::thread> workers;
    try {
        for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads to be had: the ones started and this one do it all.
    }
    // The calling thread works too, so encoding finishes even when no thread could be started.
    work();
    for (std::thread& worker : workers) worker.join();
    // Rethrowing only after every join keeps threads from outliving `encoded`.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    for (size_t k = 0; k < toEncode.size(); ++k) {
        for (const size_t i : waiting[toEncode[k].get()]) out.Blocks[i] = encoded[k];
        // Empty encodings are never cached.
        if (cache && !encoded[k]->empty()) cache->Keep(toEncode[k], encoded[k]);
    }
    out.Encoded = int(toEncode.size());
    return out;
}

}  // namespace vesk
