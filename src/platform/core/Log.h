// Information and warning lines to stderr, with a capture that tests can read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

enum class LogLevel { Info, Warn };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warn(std::string_view text);

    // Silences stderr output (captures still record); the headless runner uses it for --quiet.
    static void SetEcho(bool echo);

    // Text from outside (names, file content) quoted for a log line: "abc", with quotes, backslashes
    // and control characters (C0, DEL, C1) escaped so the line stays one line and cannot drive a
    // terminal. Past maxBytes of input the quote is cut at a character boundary and followed by
    // `... (N bytes)`.
    [[nodiscard]] static std::string Quote(std::string_view text, std::size_t maxBytes = kQuoteBytes);
    // Appends the escaped text without quotes or cutting.
    static void AppendEscaped(std::string& out, std::string_view text);

    static constexpr std::size_t kQuoteBytes = 64;
};

// Records every line logged while it lives; captures nest, each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogLine>& Lines() const { return lines_; }
    [[nodiscard]] bool Contains(std::string_view text) const;  // a line equal to text
    [[nodiscard]] int Count(std::string_view text) const;      // lines equal to text
    [[nodiscard]] bool ContainsSubstring(std::string_view part) const;
    void Clear() { lines_.clear(); }
    void Record(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace vl
