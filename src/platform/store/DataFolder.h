// The persistent data folder: preferences, the settings file and level files live below it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vl {

class DataFolder {
public:
    // Chosen by --data-dir; an empty path goes back to the platform default
    // ($XDG_DATA_HOME/vaultline, else $HOME/.local/share/vaultline). A relative path is made
    // absolute against the working folder now, so paths stored from it stay valid elsewhere.
    static void SetRoot(std::string path);

    // The folder (always absolute), prepared on first use: created when missing and cleared of
    // temporary files a killed write left behind, in it and in its own folders. When it cannot be created or written, one
    // warning is logged, the save notice is raised and the path is still returned, so callers
    // fail softly on their own reads and writes.
    [[nodiscard]] static const std::string& Path();

    // Whether Path() is a folder (false when it could not be created, e.g. a file is in its place).
    [[nodiscard]] static bool IsUsable();
    // Whether files can be written in it; the store's readers stay quiet when this is false,
    // because the one warning about the folder already gave the cause.
    [[nodiscard]] static bool IsWritable();

    // Path() joined with the given parts ("levels", "a.clv").
    [[nodiscard]] static std::string Join(std::string_view part);
    [[nodiscard]] static std::string Join(std::initializer_list<std::string_view> parts);

    // The default folder from the environment, without creating it.
    [[nodiscard]] static std::string DefaultRoot();

    // A path stored by an earlier run: absolute as it is, relative ones taken inside Path().
    [[nodiscard]] static std::string Resolve(std::string_view stored);
};

}  // namespace vl
