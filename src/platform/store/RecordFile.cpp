/*
 * Reads and replaces one whole file, with `state_` carrying what Read learned over to Write. Read
 * sorts the file into absent, too large, unreadable or read, and Write uses that to create it,
 * move it aside first, or refuse.
 */
#include "platform/store/RecordFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "platform/store/SaveNotice.h"

namespace vl {

std::optional<std::string> RecordFile::Read(std::uintmax_t maxBytes) {
    struct stat st {};
    // Other stat errors, such as a forbidden folder, leave `st` zeroed; it then fails both S_ISREG
    // tests and ends as Unreadable, not Absent.
    if (::stat(path_.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        state_ = RecordFileState::Absent;
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        state_ = RecordFileState::Corrupt;
        Log::Warn("STORE: " + Files::Quoted(path_) + " is too large to be the game's (" + std::to_string(st.st_size) +
                  " bytes); using defaults");
        return std::nullopt;
    }
    if (S_ISREG(st.st_mode)) text = Files::ReadAll(path_);
    if (!text) {
        state_ = RecordFileState::Unreadable;
        Log::Warn("STORE: " + Files::Quoted(path_) + " could not be read; using defaults, and it is left as it is");
        SaveNotice::Raise();
        return std::nullopt;
    }
    state_ = RecordFileState::Read;
    return text;
}

bool RecordFile::Write(std::string_view text) {
    // Read() already said why; the player's file stays as it is.
    if (state_ == RecordFileState::Unreadable) {
        SaveNotice::Raise();
        return false;
    }
    if (state_ == RecordFileState::Corrupt) {
        const std::string aside = Files::MoveAside(path_, "unreadable");
        // The move failed and the file is still there, so overwriting would destroy it. The second
        // call takes the Unreadable branch and returns false, so this recurses once.
        if (aside.empty() && Files::Exists(path_)) {
            state_ = RecordFileState::Unreadable;
            return Write(text);
        }
        if (!aside.empty()) Log::Warn("STORE: " + Files::Quoted(path_) + " was not a valid file; it was kept as " + aside);
    }
    if (!Files::WriteAtomic(path_, text)) {
        SaveNotice::Raise();
        return false;
    }
    state_ = RecordFileState::Read;
    return true;
}

}  // namespace vl
