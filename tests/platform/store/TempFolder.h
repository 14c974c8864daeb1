// A fresh folder per test, removed afterwards (permissions restored first so removal works).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vl::test {

// Makes a uniquely named folder under the system's temporary directory and removes it with its
// contents on destruction; copying is off, so two objects never own the same folder.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vl-store-XXXXXX").string();
        // mkdtemp writes the final name into pattern itself; if it fails, path_ stays empty.
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code ignore;
            // Rights are added before increment steps into the folder, so its contents can be
            // listed and removed. Symlinks are passed over because permissions would change their
            // target.
            if (it->is_directory(ignore) && !it->is_symlink(ignore))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignore);
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace vl::test
