/*
 * Checks that a pixel buffer is large enough, then has stb_image_write encode it as a PNG.
 */
#include "platform/render/shell/Screenshot.h"

#include <stb_image_write.h>

namespace vl {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no pixels to write";
        return false;
    }
    // Rows are tightly packed, hence the stride of width * 4; stb returns 0 on failure.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace vl
