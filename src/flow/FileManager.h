// Reads and writes one record as a JSON file in the persistent data folder.
//
// The record type supplies `static Record FromJson(std::string_view text, const std::string& path,
// bool& usable)` (tolerant: it keeps what is valid and reports the rest; `usable` false when the
// text is not a record at all) and `std::string ToJson() const`.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/store/DataFolder.h"
#include "platform/store/RecordFile.h"
#include "platform/store/SaveNotice.h"

namespace vl {

template <class Record>
class FileManager {
public:
    // Settings records are a few hundred bytes; anything far larger is not ours and is not read whole.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // A fresh record when the file is absent or cannot be used; never writes.
    [[nodiscard]] static Record Load(const std::string& filename) {
        RecordFile& file = FileFor(DataFolder::Join(filename));
        const auto text = file.Read(kMaxFileBytes);
        if (!text) return Record{};
        bool usable = true;
        Record record = Record::FromJson(*text, file.path(), usable);
        if (!usable) file.MarkCorrupt();
        return record;
    }

    // Replaces the whole file atomically, so a crash mid-save leaves the previous file intact. A
    // file that was there but could not be read is never replaced (see RecordFile).
    static bool Save(const std::string& filename, const Record& content) {
        // The data folder's own warning already told why nothing can be written there.
        if (!DataFolder::IsWritable()) {
            SaveNotice::Raise();
            return false;
        }
        return FileFor(DataFolder::Join(filename)).Write(content.ToJson());
    }

private:
    // One guard per path, so what Load found still holds when Save runs.
    static RecordFile& FileFor(const std::string& path) {
        static std::map<std::string, RecordFile> files;
        return files.try_emplace(path, path).first->second;
    }
};

}  // namespace vl
