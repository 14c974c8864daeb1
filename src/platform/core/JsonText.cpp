/*
 * Appends JSON values to the end of the caller's string and keeps what is already there, so
 * separators between calls are the caller's job.
 */
#include "platform/core/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vl::json_text {

namespace {

// to_chars picks the shortest text that reads back as the same value of T, so float and double differ.
template <class T>
void AppendFinite(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 always suffice.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

}  // namespace

void AppendNumber(std::string& out, double value) { AppendFinite(out, value); }

void AppendFloat(std::string& out, float value) { AppendFinite(out, value); }

void AppendFloats(std::string& out, std::initializer_list<float> values) {
    out += '[';
    bool first = true;
    for (float v : values) {
        if (!first) out += ',';
        first = false;
        AppendFloat(out, v);
    }
    out += ']';
}

void AppendString(std::string& out, const std::string& text) {
    out += '"';
    for (char ch : text) {
        // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and get escaped as
        // controls.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    out += '"';
}

}  // namespace vl::json_text
