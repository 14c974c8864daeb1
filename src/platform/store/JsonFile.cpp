/*
 * Reads files under a byte limit, parses JSON with nlohmann and turns read and parse failures into
 * one line of text. Read calls ReadText and then Parse, which checks size and bracket depth before
 * the parser sees the text; an empty error string is what marks success. Excerpt and Describe
 * render a parsed value for a message through the recursive AppendExcerpt.
 */
#include "platform/store/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/store/FileDescriptor.h"

namespace vl {
namespace {

// Past this depth an excerpt shows "..." instead of going further in.
constexpr int kExcerptDepth = 4;
// nlohmann quotes the token it last read, which can be a whole long string: keep its two ends.
constexpr std::size_t kTokenEndBytes = 24;

// nlohmann's byte offset is 1-based and counts the offending character.
std::string Where(std::string_view text, std::size_t byte) {
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

// The 1-based offset of the bracket that goes deeper than maxDepth, or 0. The parser itself would
// take any depth, but serialising or walking such a value recurses once per level.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    // Only a count is kept, so mismatched brackets pass here and are left for the parser to
    // report. With maxDepth 2, "[[[" returns 3.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that an escaped quote does not end the string
                // early.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

// Returns tokens of up to 51 bytes whole; a 52-byte ASCII one becomes 24 + 3 + 24 = 51 bytes. A
// cut that falls inside a UTF-8 character moves so that the whole character is dropped, not half
// of it.
std::string ShortenToken(std::string_view token) {
    if (token.size() <= 2 * kTokenEndBytes + 3) return std::string(token);
    std::size_t head = kTokenEndBytes;
    while (head > 0 && (static_cast<unsigned char>(token[head]) & 0xc0) == 0x80) --head;
    std::size_t tail = token.size() - kTokenEndBytes;
    while (tail < token.size() && (static_cast<unsigned char>(token[tail]) & 0xc0) == 0x80) ++tail;
    return std::string(token.substr(0, head)) + "..." + std::string(token.substr(tail));
}

// nlohmann prefixes an id and, for syntax errors, its own position; keep the reason, with the token
// it quotes at the end shortened.
std::string Reason(const char* what) {
    std::string_view text(what);
    if (text.starts_with('[')) {
        const std::size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    if (text.starts_with("parse error")) {
        const std::size_t colon = text.find(": ");
        if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
    }
    // The token ends the message, or comes before what the parser expected instead.
    for (const std::string_view marker : {std::string_view("last read: '"), std::string_view("parsing '")}) {
        const std::size_t at = text.find(marker);
        if (at == std::string_view::npos) continue;
        const std::size_t open = at + marker.size();
        // Searches from the back, since the token itself may hold quotes. Without an "expected"
        // part the token ends at the message's final quote; with neither, close equals open and
        // the marker is skipped.
        std::size_t close = text.rfind("'; expected ");
        if (close == std::string_view::npos || close < open) close = text.ends_with('\'') ? text.size() - 1 : open;
        if (close <= open) continue;
        return std::string(text.substr(0, open)) + ShortenToken(text.substr(open, close - open)) +
               std::string(text.substr(close));
    }
    return std::string(text);
}

// Passes each nested value only the bytes its container has left. The limit is checked between
// members, so punctuation and keys may exceed it: [1,2,3] with maxBytes 3 gives [1,2,...].
template <class J>
void AppendExcerpt(std::string& out, const J& value, std::size_t maxBytes, int depth) {
    // Strings go through Quote, which is given the limit; dump would write the whole string and
    // throws on invalid UTF-8.
    if (value.is_string()) {
        out += Log::Quote(value.template get_ref<const std::string&>(), maxBytes);
        return;
    }
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    const bool isArray = value.is_array();
    out += isArray ? '[' : '{';
    if (depth >= kExcerptDepth && !value.empty()) {
        out += "...";
    } else {
        const std::size_t start = out.size();
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            if (out.size() - start >= maxBytes) {
                out += "...";
                break;
            }
            const std::size_t left = maxBytes - (out.size() - start);
            if (!isArray) {
                out += Log::Quote(it.key(), left);
                out += ':';
            }
            AppendExcerpt(out, *it, std::max<std::size_t>(left, 1), depth + 1);
        }
    }
    out += isArray ? ']' : '}';
}

std::string TooLarge(std::size_t size, std::size_t maxBytes) {
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           " this file may have";
}

}  // namespace

template <class J>
JsonResult<J> JsonFile::Parse(std::string_view text, const JsonLimits& limits) {
    JsonResult<J> result;
    if (text.size() > limits.maxBytes) {
        result.error = TooLarge(text.size(), limits.maxBytes);
        return result;
    }
    if (const std::size_t at = TooDeepAt(text, limits.maxDepth); at > 0) {
        result.error = Where(text, at) + ": nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return result;
    }
    // parse_error derives from exception, so its handler has to come first or syntax errors would
    // lose their byte offset.
    try {
        result.value = J::parse(text.begin(), text.end());
    } catch (const typename J::parse_error& e) {
        result.error = Where(text, e.byte) + ": " + Reason(e.what());
    } catch (const typename J::exception& e) {
        // Overflowing numbers carry no position; point at the first spelling of the offending token.
        const std::string_view what(e.what());
        std::string reason = Reason(e.what());
        const std::size_t open = what.find('\'');
        const std::size_t close = open == std::string_view::npos ? open : what.find('\'', open + 1);
        if (close != std::string_view::npos) {
            const std::size_t at = text.find(what.substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) reason = Where(text, at + 1) + ": " + reason;
        }
        result.error = std::move(reason);
    }
    if (!result.ok()) result.value = J();
    return result;
}

// Opens first and then inspects the descriptor with fstat, so the file that is checked is the one
// that is read, even if the path is replaced in between.
TextResult JsonFile::ReadText(const std::string& path, std::size_t maxBytes) {
    TextResult result;
    auto fail = [&](const std::string& reason) {
        result.text.clear();
        result.error = path + ": " + reason;
        return result;
    };
    // Non-blocking, so that opening a pipe with no writer cannot hang the reader.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return fail(std::string("cannot read (") + std::strerror(errno) + ")");
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(std::string("cannot read (") + std::strerror(errno) + ")");
    if (S_ISDIR(info.st_mode)) return fail("is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return fail("is not a regular file");
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > maxBytes) return fail(TooLarge(size, maxBytes));
    // The file may grow while it is read: one byte past the limit is enough to know.
    result.text.resize(size + 1);
    // The buffer starts one byte larger than the reported size: an unchanged 10-byte file fits
    // into 11 bytes, and the read that finds its end needs no growth.
    std::size_t got = 0;
    for (;;) {
        // Room is made before reading, because a zero-length read would return 0 and pass for the
        // end of the file. Growth stops at maxBytes + 1, so a full buffer of that size proves the
        // file too large.
        if (got == result.text.size()) {
            if (result.text.size() > maxBytes) break;
            result.text.resize(std::min(result.text.size() * 2 + 1, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), result.text.data() + got, result.text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("cannot read (") + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return fail(TooLarge(got, maxBytes));
    result.text.resize(got);
    return result;
}

// ReadText's errors already start with the path, while Parse's get it here, so it appears once.
template <class J>
JsonResult<J> JsonFile::Read(const std::string& path, const JsonLimits& limits) {
    JsonResult<J> result;
    TextResult text = ReadText(path, limits.maxBytes);
    if (!text.ok()) {
        result.error = std::move(text.error);
        return result;
    }
    result = Parse<J>(text.text, limits);
    if (!result.ok()) result.error = path + ": " + result.error;
    return result;
}

template <class J>
std::string JsonFile::Excerpt(const J& value, std::size_t maxBytes) {
    std::string out;
    AppendExcerpt(out, value, maxBytes, 0);
    return out;
}

template <class J>
std::string JsonFile::Describe(const J& value, std::size_t maxBytes) {
    // The type name and excerpt together would give "null null".
    if (value.is_null()) return "null";
    return std::string(value.type_name()) + " " + Excerpt(value, maxBytes);
}

// The templates are defined in this file, so other files can link only against the types
// instantiated here; a new J needs its own four instantiations.
template JsonResult<JsonFile::Json> JsonFile::Parse<JsonFile::Json>(std::string_view, const JsonLimits&);
template JsonResult<JsonFile::OrderedJson> JsonFile::Parse<JsonFile::OrderedJson>(std::string_view,
                                                                                   const JsonLimits&);
template JsonResult<JsonFile::Json> JsonFile::Read<JsonFile::Json>(const std::string&, const JsonLimits&);
template JsonResult<JsonFile::OrderedJson> JsonFile::Read<JsonFile::OrderedJson>(const std::string&,
                                                                                  const JsonLimits&);
template std::string JsonFile::Excerpt<JsonFile::Json>(const Json&, std::size_t);
template std::string JsonFile::Excerpt<JsonFile::OrderedJson>(const OrderedJson&, std::size_t);
template std::string JsonFile::Describe<JsonFile::Json>(const Json&, std::size_t);
template std::string JsonFile::Describe<JsonFile::OrderedJson>(const OrderedJson&, std::size_t);

}  // namespace vl
