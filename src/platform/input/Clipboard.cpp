/*
 * Copies and reads text through SDL's clipboard, or through a string held by the process while SDL
 * video is not initialised. Each call checks this afresh, so text kept in the string is not
 * carried over once video starts.
 */
#include "platform/input/Clipboard.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/Log.h"

namespace vl {

namespace {

std::string& Local() {
    static std::string text;
    return text;
}

bool HasWindowClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool Clipboard::SetText(std::string_view text) {
    if (text.size() > kMaxTextBytes) return false;
    if (!HasWindowClipboard()) {
        Local() = text;
        return true;
    }
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        Log::Warn(std::string("INPUT: cannot copy to the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> Clipboard::GetText() {
    if (!HasWindowClipboard()) {
        if (Local().empty()) return std::nullopt;
        return Local();
    }
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* raw = SDL_GetClipboardText();
    if (raw == nullptr) return std::nullopt;
    // Looks one byte past the limit, so kMaxTextBytes + 1 means too long, without scanning the
    // rest.
    const std::size_t length = ::strnlen(raw, kMaxTextBytes + 1);
    std::optional<std::string> out;
    if (length <= kMaxTextBytes && length > 0) out.emplace(raw, length);
    SDL_free(raw);
    return out;
}

}  // namespace vl
