// Finds font files through the system's font configuration, so the interface does not depend on
// where a distribution happens to install its fonts.
#pragma once

#include <string>

namespace vl {

// The interface's font family; any scalable sans-serif face stands in when it is missing.
inline constexpr const char* kInterfaceFontFamily = "DejaVu Sans";

// The file of the best scalable match for `family` that the interface can load (TrueType or
// OpenType), or empty when the system has none. A non-empty `configFile` replaces the system's
// font configuration.
std::string FindFontFile(const std::string& family, const std::string& configFile = {});

// The interface font's file, or empty after one warning when the built-in pixel font must do.
std::string FindInterfaceFont(const std::string& configFile = {});

}  // namespace vl
