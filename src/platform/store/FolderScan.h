// A folder listing that never holds up a frame for long: a small folder is listed at once, a large
// one (a setting pointing at the root of the disk) on a worker thread, within Files' limits.
#pragma once

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/Files.h"

namespace vl {

class FolderScan {
public:
    // Entries listed at once before the rest goes to the worker; far more than a level folder holds.
    static constexpr std::size_t kAtOnceEntries = 512;
    static constexpr double kAtOnceSeconds = 0.01;

    FolderScan() = default;
    ~FolderScan();  // waits for a running listing, which its time limit bounds
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

    // Starts listing (see Files::List); true when the result is ready already. A listing still
    // running from an earlier call is waited for and dropped.
    bool Start(const std::string& folder, const std::string& pattern, bool recursive);
    // Whether a started listing is still running; never blocks.
    [[nodiscard]] bool Busy() const;
    // Whether a result waits to be taken; never blocks.
    [[nodiscard]] bool Ready() const;
    // The finished result (its one warning is logged now, on the calling thread); empty while busy.
    [[nodiscard]] std::vector<std::string> Take();

private:
    std::future<Files::Listing> running_;
    std::optional<Files::Listing> done_;
};

}  // namespace vl
