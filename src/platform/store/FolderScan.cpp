/*
 * Lists a folder in up to two attempts: a Scan with tight limits on the calling thread and, when
 * that is cut short, one with the default limits through std::async. Start waits out and drops an
 * earlier run, Busy and Ready poll the future, and Take hands the result over once.
 */
#include "platform/store/FolderScan.h"

#include <chrono>

#include "platform/core/Log.h"

namespace vl {

FolderScan::~FolderScan() {
    if (running_.valid()) running_.wait();
}

bool FolderScan::Start(const std::string& folder, const std::string& pattern, bool recursive) {
    if (running_.valid()) running_.wait();
    running_ = {};
    done_.reset();
    Files::ListLimits quick;
    quick.maxEntries = kAtOnceEntries;
    quick.maxSeconds = kAtOnceSeconds;
    Files::Listing first = Files::Scan(folder, pattern, recursive, quick);
    if (first.complete) {
        done_ = std::move(first);
        return true;
    }
    // Scans again from the beginning, as the partial result is dropped. The lambda copies its
    // arguments because the caller's strings may be gone before the worker ends.
    running_ = std::async(std::launch::async,
                          [folder, pattern, recursive] { return Files::Scan(folder, pattern, recursive); });
    return false;
}

bool FolderScan::Busy() const {
    return running_.valid() && running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool FolderScan::Ready() const {
    return done_.has_value() ||
           (running_.valid() && running_.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

std::vector<std::string> FolderScan::Take() {
    if (!done_ && running_.valid() && running_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        done_ = running_.get();
    if (!done_) return {};
    Files::Listing listing = std::move(*done_);
    done_.reset();
    if (!listing.warning.empty()) Log::Warn(listing.warning);
    return std::move(listing.paths);
}

}  // namespace vl
