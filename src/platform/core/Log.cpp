#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace vl {
namespace {

struct LogState {
    bool echo = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// C1 controls arrive in UTF-8 as 0xC2 0x80..0x9F; some terminals act on them like ESC sequences.
bool IsC1At(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xc2 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

bool NeedsEscape(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsControl(static_cast<unsigned char>(text[i])) || IsC1At(text, i)) return true;
    }
    return false;
}

void AppendCode(std::string& out, unsigned code) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[(code >> 4) & 0xf];
    out += kHex[code & 0xf];
}

// Appends text[i] (two bytes for a C1 control) escaped when it is a control character, and returns
// the index of its last byte. Quotes and backslashes are escaped only when `quoted`.
std::size_t AppendChar(std::string& out, std::string_view text, std::size_t i, bool quoted) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
        out += "\\n";
    } else if (c == '\r') {
        out += "\\r";
    } else if (c == '\t') {
        out += "\\t";
    } else if (IsControl(c)) {
        AppendCode(out, c);
    } else if (IsC1At(text, i)) {
        AppendCode(out, static_cast<unsigned char>(text[++i]));
    } else if (quoted && (c == '"' || c == '\\')) {
        out += '\\';
        out += text[i];
    } else {
        out += text[i];
    }
    return i;
}

// Cuts at a byte that does not continue a UTF-8 sequence.
std::size_t CharBoundary(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) --at;
    return at;
}

// Longer lines are cut: a line quoting a whole file helps nobody and can fill a disk.
constexpr std::size_t kMaxLineBytes = 4096;

void Write(LogLevel level, std::string_view raw) {
    LogState& state = State();
    // A log line is one line whatever text it carries.
    std::string escaped;
    std::string_view text = raw;
    const bool cut = raw.size() > kMaxLineBytes;
    if (cut || NeedsEscape(raw)) {
        const std::string_view kept = raw.substr(0, CharBoundary(raw, kMaxLineBytes));
        for (std::size_t i = 0; i < kept.size(); ++i) i = AppendChar(escaped, kept, i, false);
        if (cut) escaped += "... (" + std::to_string(raw.size()) + " bytes)";
        text = escaped;
    }
    if (state.echo) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Warn ? "WARN: " : "", static_cast<int>(text.size()),
                     text.data());
    }
    for (LogCapture* capture : state.captures) capture->Record(level, text);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warn(std::string_view text) { Write(LogLevel::Warn, text); }
void Log::SetEcho(bool echo) { State().echo = echo; }

void Log::AppendEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) i = AppendChar(out, text, i, true);
}

std::string Log::Quote(std::string_view text, std::size_t maxBytes) {
    const bool cut = text.size() > maxBytes;
    const std::string_view shown = cut ? text.substr(0, CharBoundary(text, maxBytes)) : text;
    std::string out;
    out.reserve(shown.size() + 24);
    out += '"';
    AppendEscaped(out, shown);
    out += '"';
    if (cut) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

bool LogCapture::ContainsSubstring(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(part) != std::string::npos; });
}

}  // namespace vl
