/*
 * Asks fontconfig for the fonts closest to a family name and returns the path of the first one the
 * interface can load. FindFontFile loads a configuration, turns the family into a completed
 * pattern, has fontconfig sort the fonts against it, then walks the result. FindInterfaceFont
 * wraps that search with the fixed interface family and logs a warning when nothing is found.
 * Failures along the way come back as an empty string.
 */
#include "platform/render/shell/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/core/Log.h"

namespace vl {
namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

const FcChar8* Fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

ConfigPtr LoadConfig(const std::string& configFile) {
    if (configFile.empty()) return ConfigPtr(FcInitLoadConfigAndFonts());
    ConfigPtr config(FcConfigCreate());
    if (!config || FcConfigParseAndLoad(config.get(), Fc(configFile), FcTrue) == FcFalse ||
        FcConfigBuildFonts(config.get()) == FcFalse)
        return nullptr;
    return config;
}

// The interface's font loader reads TrueType and OpenType outlines only, not bitmap formats.
bool Loadable(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") return false;
    // The error_code overload makes a missing or unreadable path count as not loadable instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

std::string FindFontFile(const std::string& family, const std::string& configFile) {
    const ConfigPtr config = LoadConfig(configFile);
    if (!config) return {};
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!pattern) return {};
    FcPatternAddString(pattern.get(), FC_FAMILY, Fc(family));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions have to run before the sort: the first applies the configuration's rules,
    // such as family aliases, and the second fills in the properties still unset.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // The sort ranks fonts by closeness instead of demanding the exact family, which is how
    // another face can stand in. FcFalse turns trimming off, so near-duplicates stay available as
    // candidates.
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!fonts) return {};
    // Sorted best first; the first face the loader can read wins.
    for (int i = 0; i < fonts->nfont; ++i) {
        FcBool scalable = FcFalse;
        FcChar8* file = nullptr;
        if (FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable) != FcResultMatch || scalable == FcFalse)
            continue;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr) continue;
        // The string belongs to the font set, which is destroyed on return, so the path is copied.
        const std::string path(reinterpret_cast<const char*>(file));
        if (Loadable(path)) return path;
    }
    return {};
}

std::string FindInterfaceFont(const std::string& configFile) {
    std::string file = FindFontFile(kInterfaceFontFamily, configFile);
    if (file.empty())
        Log::Warn("RENDER: no scalable font found through fontconfig; interface text uses the built-in pixel font");
    return file;
}

}  // namespace vl
