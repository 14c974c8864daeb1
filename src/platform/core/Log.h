// Information and warning lines to stderr, with a capture that tests can read.
#pragma once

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
