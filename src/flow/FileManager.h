// Reads and writes one record as a JSON file in the persistent data folder.
//
// The record type supplies `static Record FromJson(std::string_view text, const std::string& path)`
// (tolerant: it keeps what is valid and reports the rest) and `std::string ToJson() const`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"

namespace vl {

template <class Record>
class FileManager {
public:
    // Settings records are a few hundred bytes; anything far larger is not ours and is not read whole.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // A fresh record when the file is absent; never writes.
    [[nodiscard]] static Record Load(const std::string& filename) {
        const std::string path = DataFolder::Join(filename);
        if (!Files::Exists(path)) return Record{};
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxFileBytes) {
            Log::Warn("Settings: " + path + " is unreadable or too large; using defaults");
            return Record{};
        }
        const auto text = Files::ReadAll(path);
        if (!text) {
            Log::Warn("Settings: " + path + " could not be read; using defaults");
            return Record{};
        }
        return Record::FromJson(*text, path);
    }

    // Replaces the whole file atomically, so a crash mid-save leaves the previous file intact.
    static bool Save(const std::string& filename, const Record& content) {
        return Files::WriteAtomic(DataFolder::Join(filename), content.ToJson());
    }
};

}  // namespace vl
