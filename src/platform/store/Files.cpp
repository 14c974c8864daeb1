/*
 * Reads, writes, lists and moves files through POSIX calls and std::filesystem, reporting failure
 * by return value. Writing goes through a temporary file beside the target that is renamed over
 * it, so a reader finds the old content or the new. The temporary's name follows a fixed pattern,
 * which the stale-file clean-up relies on to find what an interrupted write left. Listing walks
 * folders under limits on entries, matches, depth and time; Scan gathers the result and its
 * warning, and List also logs that warning.
 */
#include "platform/store/Files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/FileDescriptor.h"

namespace vl {
namespace fs = std::filesystem;

namespace {

constexpr size_t kBlockSize = 64 * 1024;  // bytes read per step when scanning backwards
// Limit that Quoted() hands to Log::Quote, which bounds the path text put into warnings.
constexpr std::size_t kPathQuoteBytes = 256;
// Shared by WriteAtomic, which builds names with it, and IsTemporaryName, which recognises them;
// the two must stay in step.
constexpr std::string_view kTempMarker = ".tmp-";
constexpr size_t kTempRandomChars = 6;  // mkostemp's XXXXXX

std::string ErrnoText() { return std::strerror(errno); }

using Fd = FileDescriptor;

// write() may accept only part of the data, so the loop carries on from where it stopped. A signal
// that arrives before anything was written (EINTR) is a retry and not a failure. Empty data
// succeeds without a call.
bool WriteFully(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Succeeds only when all of size was read. pread takes its own offset, so the descriptor's
// position does not matter and ReadLastLine can jump backwards without seeking.
bool ReadFully(int fd, char* out, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // The file ended before the requested range did, for example because it shrank after its
        // size was taken.
        if (n == 0) return false;
        out += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

void StripCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.tmp-XXXXXX" exactly as WriteAtomic makes it.
bool IsTemporaryName(std::string_view name) {
    // Leading dot, at least one character of the real name, marker and random part: 1 + 1 + 5 + 6
    // = 13, as in ".a.tmp-Ab3xY9". The check also keeps the substr offsets below from running
    // under zero.
    const size_t minimum = 1 + 1 + kTempMarker.size() + kTempRandomChars;
    if (name.size() < minimum || name.front() != '.') return false;
    const std::string_view random = name.substr(name.size() - kTempRandomChars);
    const std::string_view marker = name.substr(name.size() - kTempRandomChars - kTempMarker.size(), kTempMarker.size());
    return marker == kTempMarker &&
           std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // lstat looks at the entry itself, so a link is not regular here even when it points to a
    // regular file. MoveAside and the clean-up therefore leave links alone.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Local time as YYYYMMDD-HHMMSS. It is only as fine as a second, so MoveAside adds a counter when
// two names collide.
std::string LocalStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

}  // namespace

// Puts exactly one slash between two non-empty parts: "/a//" and "//b" give "/a/b", and "/" with
// "b" gives "/b". A leading slash in b does not make it absolute, but an empty a returns b
// unchanged, slash included.
std::string Files::Join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    size_t start = 0;
    while (start < b.size() && b[start] == '/') ++start;
    if (out != "/") out += '/';
    out.append(b.substr(start));
    return out;
}

std::string Files::Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    // The first non-empty part meets an empty a and keeps its leading slash, so a list starting
    // with an absolute path stays absolute. Empty parts add nothing.
    for (std::string_view part : parts) out = Join(out, part);
    return out;
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link whose target is gone counts as not existing.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool Files::IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The outcome is judged by what is there now and not by ec: a folder that already existed is a
    // success, a file in its place is a failure.
    return IsFolder(path);
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) return std::nullopt;
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX systems, so it has to be turned away here.
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    std::string data;
    // The size is only a hint for the allocation. The loop reads until read() returns 0, so a file
    // that grows meanwhile, or reports size 0 yet has content, is still read to its end.
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char block[kBlockSize / 4];
    for (;;) {
        const ssize_t n = ::read(fd.get(), block, sizeof block);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(block, static_cast<size_t>(n));
    }
    return data;
}

std::optional<std::vector<std::string>> Files::ReadLines(const std::string& path) {
    auto data = ReadAll(path);
    if (!data) return std::nullopt;
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\r\n\nb\n" gives "a", "" and "b": blank lines are kept, but a final newline adds no empty
    // line. An empty file gives an empty list, which callers can tell from the nullopt of a failed
    // read.
    while (start < data->size()) {
        size_t end = data->find('\n', start);
        if (end == std::string::npos) end = data->size();
        std::string line = data->substr(start, end - start);
        StripCarriageReturn(line);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<std::string> Files::ReadLastLine(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    off_t end = st.st_size;
    // Checked first because the read of the last byte below needs at least one byte.
    if (end == 0) return std::string();

    // A final newline ends the last line rather than starting an empty one.
    char lastByte = 0;
    if (!ReadFully(fd.get(), &lastByte, 1, end - 1)) return std::nullopt;
    if (lastByte == '\n') --end;

    // Scan backwards block by block for the newline before the last line.
    std::string tail;  // bytes after the newline, gathered in reverse block order
    std::vector<char> block(kBlockSize);
    off_t pos = end;
    // For "one\ntwo\n" end drops from 8 to 7, the block holds "one\ntwo", and the newline at 3
    // leaves "two". A file holding just a newline has end 0, skips the loop and gives an empty
    // line.
    while (pos > 0) {
        const off_t take = std::min<off_t>(pos, static_cast<off_t>(kBlockSize));
        pos -= take;
        if (!ReadFully(fd.get(), block.data(), static_cast<size_t>(take), pos)) return std::nullopt;
        const auto first = block.begin();
        const auto last = block.begin() + take;
        // Searching in reverse finds the newline nearest the end. base() of that reverse iterator
        // points one past the newline, which is where the last line starts.
        const auto newline = std::find(std::make_reverse_iterator(last), std::make_reverse_iterator(first), '\n');
        if (newline != std::make_reverse_iterator(first)) {
            tail.insert(tail.begin(), newline.base(), last);
            break;
        }
        // No newline in this block, so all of it belongs to the last line and goes in front of
        // what later blocks gave. A file without any newline comes back whole.
        tail.insert(tail.begin(), first, last);
    }
    StripCarriageReturn(tail);
    return tail;
}

// The temporary sits in the target's own folder because rename replaces atomically only within one
// file system. Every failure before the rename succeeds leaves the previous file as it was.
bool Files::WriteAtomic(const std::string& path, std::string_view data) {
    const std::string folder = ParentOf(path);
    // Hidden and uniquely named: never matched by a listing pattern and never reused, so a stale
    // one left by a crash cannot stand in for the real file or block the next write.
    std::string temp = Files::Join(folder, "." + BaseOf(path) + std::string(kTempMarker) + "XXXXXX");
    // mkostemp replaces the X characters inside temp itself, so from here on temp holds the real
    // name for the unlink and rename calls.
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.ok()) {
        Log::Warn("FILES: cannot write " + Quoted(path) + ": " + ErrnoText());
        return false;
    }
    ::fchmod(fd.get(), 0644);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at missing or partial content.
    const bool written = WriteFully(fd.get(), data) && ::fsync(fd.get()) == 0;
    // Saved before close(), which may change errno.
    const std::string error = written ? std::string() : ErrnoText();
    // close() comes first in the condition so that it runs even after a failed write, and its own
    // error counts as a failed write too. Release() gives up ownership, so the destructor does not
    // close the same number again.
    if (::close(fd.Release()) != 0 || !written) {
        ::unlink(temp.c_str());
        Log::Warn("FILES: cannot write " + Quoted(path) + ": " + (error.empty() ? ErrnoText() : error));
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Taken before unlink can overwrite errno.
        const std::string renameError = ErrnoText();
        ::unlink(temp.c_str());
        Log::Warn("FILES: cannot replace " + Quoted(path) + ": " + renameError);
        return false;
    }
    // The rename itself is only durable once the folder's entry is on disk.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failure here is not reported, since the new file is already in place under its name.
    if (dir.ok()) ::fsync(dir.get());
    return true;
}

std::string Files::Quoted(std::string_view path) { return Log::Quote(path, kPathQuoteBytes); }

// False also when there was nothing to remove. A link is removed itself, not its target.
bool Files::Remove(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

// Keeps the file under a new name in the same folder: "a.cfg" with tag "bad" becomes "a.cfg.bad-"
// plus the stamp, then "-1", "-2" and so on while the name is taken. An empty result means nothing
// was moved.
std::string Files::MoveAside(const std::string& path, std::string_view tag) {
    if (!IsRegularFile(path)) return {};
    const std::string base = path + "." + std::string(tag) + "-" + LocalStamp();
    std::string aside = base;
    for (int n = 1; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    return aside;
}

int Files::RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name)) continue;
        const std::string full = Join(folder, name);
        // The name alone is not enough: a folder or link that happens to fit the pattern is left,
        // and only files really deleted are counted.
        if (IsRegularFile(full) && ::unlink(full.c_str()) == 0) ++removed;
    }
    return removed;
}

std::vector<std::string> Files::List(const std::string& folder, std::string_view pattern, bool recursive,
                                     const ListLimits& limits) {
    Listing listing = Scan(folder, pattern, recursive, limits);
    if (!listing.warning.empty()) Log::Warn(listing.warning);
    // A member of a local is not moved implicitly on return, so without std::move the whole list
    // would be copied.
    return std::move(listing.paths);
}

Files::Listing Files::Scan(const std::string& folder, std::string_view pattern, bool recursive,
                           const ListLimits& limits) {
    Listing listing;
    std::vector<std::string>& out = listing.paths;
    if (folder.empty()) return listing;
    const std::string glob = pattern.empty() ? std::string("*") : std::string(pattern);

    std::error_code ec;
    const fs::file_status rootStatus = fs::status(folder, ec);
    // A missing root, or one that is not a folder, yields an empty listing without a warning.
    // status follows links, so the root itself may be a link to a folder, unlike the folders below
    // it.
    if (ec || !fs::is_directory(rootStatus)) return listing;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.maxSeconds));
    std::string firstProblem;
    std::string cutReason;
    std::size_t seen = 0;
    struct Pending {
        std::string dir;
        int depth = 0;
    };
    // Used as a stack in place of recursion, so deep trees cost no call stack and one set of
    // limits covers the whole walk.
    std::vector<Pending> pending{{folder, 0}};
    // Only the file name is matched, not its folder. FNM_PERIOD makes a leading dot match only an
    // explicit dot, so "*" passes over hidden files, including WriteAtomic's temporaries.
    auto matches = [&](const std::string& name) { return ::fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) == 0; };
    while (!pending.empty() && cutReason.empty()) {
        // Moved out before the pop because push_back below may reallocate the vector, which would
        // leave a reference into it dangling.
        const Pending next = std::move(pending.back());
        pending.pop_back();
        fs::directory_iterator it(next.dir, ec);
        if (ec) {
            // Only the first problem is kept for the warning; an unreadable folder does not stop
            // the others from being listed.
            if (firstProblem.empty()) firstProblem = Quoted(next.dir) + ": " + ec.message();
            continue;
        }
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            // seen counts entries of every kind across all folders. With maxMatches 100 the cut
            // comes at the next entry after the 100th match, so a walk that ends exactly there is
            // still complete. The clock is read only at every 64th entry to keep its cost down.
            if (++seen > limits.maxEntries) cutReason = std::to_string(limits.maxEntries) + " entries";
            else if (out.size() >= limits.maxMatches) cutReason = std::to_string(limits.maxMatches) + " matches";
            else if ((seen & 63u) == 0 && Clock::now() > deadline) cutReason = "the time limit";
            if (!cutReason.empty()) break;
            const fs::directory_entry& entry = *it;
            std::string name = entry.path().filename().string();
            std::string full = Files::Join(next.dir, name);
            std::error_code typeError;
            // Links to folders are not entered: that is what keeps a loop from hanging the listing.
            if (entry.is_symlink(typeError)) {
                // is_regular_file follows the link, so a link to a file is listed under the link's
                // own path, while links to folders or to nothing are dropped.
                if (entry.is_regular_file(typeError) && matches(name)) out.push_back(std::move(full));
                continue;
            }
            if (entry.is_directory(typeError)) {
                if (!recursive) continue;
                // The root has depth 0. With maxDepth 2, folders at depths 1 and 2 are entered,
                // and one inside depth 2 is only noted as a problem.
                if (next.depth < limits.maxDepth) pending.push_back({std::move(full), next.depth + 1});
                else if (cutReason.empty() && firstProblem.empty()) firstProblem = Quoted(full) + ": deeper than " +
                                                                                   std::to_string(limits.maxDepth) +
                                                                                   " folders, not listed";
                continue;
            }
            if (entry.is_regular_file(typeError) && matches(name)) out.push_back(std::move(full));
        }
        if (ec && firstProblem.empty()) firstProblem = Quoted(next.dir) + ": " + ec.message();
        ec.clear();
    }
    // False only when a limit cut the walk short. A folder that could not be read or was too deep
    // sets the warning but leaves this true.
    listing.complete = cutReason.empty();
    if (!cutReason.empty())
        listing.warning = "FILES: the listing of " + Quoted(folder) + " stopped at " + cutReason +
                          "; only the files found so far are used";
    else if (!firstProblem.empty())
        listing.warning = "FILES: could not list all of " + Quoted(folder) + " (" + firstProblem + ")";
    // Directory order is unspecified, so sorting gives callers a stable result. It comes after any
    // cut, so which files made it into a shortened list still depends on the walk.
    std::sort(out.begin(), out.end());
    return listing;
}

}  // namespace vl
