// The persistent data folder: preferences, the settings file and level files live below it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vl {

class DataFolder {
public:
    // Chosen by --data-dir; an empty path goes back to the platform default
    // ($XDG_DATA_HOME/vaultline, else $HOME/.local/share/vaultline).
    static void SetRoot(std::string path);

    // The folder, created on first use. When it cannot be created one warning is logged and the
    // path is still returned, so callers fail softly on their own reads and writes.
    [[nodiscard]] static const std::string& Path();

    // Path() joined with the given parts ("levels", "a.clv").
    [[nodiscard]] static std::string Join(std::string_view part);
    [[nodiscard]] static std::string Join(std::initializer_list<std::string_view> parts);

    // The default folder from the environment, without creating it.
    [[nodiscard]] static std::string DefaultRoot();
};

}  // namespace vl
