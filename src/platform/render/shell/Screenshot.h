// Writing the window's pixels to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// `rgba` holds width x height pixels, top row first. False (with the reason) when the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace vl
