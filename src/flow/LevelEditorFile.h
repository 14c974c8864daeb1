// The editor's levels on disk: written atomically into the editor's folder as the browser reads
// them (a comment line, then the scrambled level line), and opened from any level file.
#pragma once

#include <string>
#include <string_view>

#include "flow/LevelFormat.h"

namespace vl {

class LevelEditorFile {
public:
    static constexpr const char* kHeaderLine = "Vaultline level";
    static constexpr std::size_t kMaxFileNameBytes = 48;  // before ".clv"
    static constexpr int kMaxNameTries = 100;              // "Name 2" .. "Name 100"

    struct Opened {
        bool ok = false;        // false: nothing usable was read, `message` says why
        level::Document level;  // the pieces that could be read, of kinds the game knows
        std::string message;    // empty when everything was read; otherwise one line naming what was dropped
    };

    // The folder of "LevelEditorFilePath", or the data folder's editor folder when that is unset.
    [[nodiscard]] static std::string Folder();
    // A file name made only of letters, digits, spaces, '-' and '_' (others become '_'), so a level's
    // name can never lead outside the folder; "Untitled.clv" when nothing is left.
    [[nodiscard]] static std::string FileNameFor(std::string_view levelName);
    // Where a level saved for the first time goes: its name's file in Folder(), numbered past any
    // file already there, so a new level never replaces another one.
    [[nodiscard]] static std::string NewPath(std::string_view levelName);
    // Whether `path` lies in Folder() (saving there replaces it; a level opened elsewhere is saved
    // as a new file in Folder()).
    [[nodiscard]] static bool InFolder(const std::string& path);

    // Drops the pieces of kinds the game does not know and the read problems; one line naming what
    // was dropped from `source`, empty when nothing was.
    [[nodiscard]] static std::string KeepKnownPieces(level::Document& level, std::string_view source);

    [[nodiscard]] static std::string FileText(const level::Document& level);
    // Temporary file, fsync, rename, fsync of the folder: a crash leaves the old file or the new one.
    static bool Save(const level::Document& level, const std::string& path);
    [[nodiscard]] static Opened Open(const std::string& path);
};

}  // namespace vl
