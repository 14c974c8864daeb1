/*
 * Loads a level file by trying its last line as scrambled text first, then the whole file as plain
 * text, and hands whichever fits to Parse. Failures to read come back as a status; faults inside
 * the level text are left to the document's own problem list.
 */
#include "flow/LevelFile.h"

#include <sys/stat.h>

#include <fstream>

#include "flow/EncryptorDecryptor.h"

namespace vl::level {

namespace {

FileStatus ReadWhole(const std::string& path, std::string& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FileStatus::Missing;
    // Folders, pipes and devices stop here, since their reported size says nothing about what can
    // be read.
    if (!S_ISREG(st.st_mode)) return FileStatus::Unreadable;
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxLevelFileBytes) return FileStatus::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileStatus::Unreadable;
    out.assign(static_cast<std::size_t>(st.st_size), '\0');
    // A file that became shorter since its size was taken fails here rather than leaving zero
    // bytes at the end of the text.
    if (!out.empty() && !in.read(out.data(), static_cast<std::streamsize>(out.size())))
        return FileStatus::Unreadable;
    return FileStatus::Read;
}

}  // namespace

LevelFileResult ReadLevelFile(const std::string& path) {
    LevelFileResult result;
    std::string line;
    switch (ReadLastLine(path, kMaxLevelFileBytes, line)) {
        case ReadResult::Missing:
            result.status = FileStatus::Missing;
            return result;
        case ReadResult::Unreadable:
            result.status = FileStatus::Unreadable;
            return result;
        case ReadResult::TooLong:
            result.status = FileStatus::TooLarge;
            return result;
        case ReadResult::Read:
            break;
    }
    std::string plain = EncryptorDecryptor::EncryptDecrypt(line);
    const std::string versionField = std::string(kVersion) + "#";
    // Descrambled text counts as a level at once only if it starts with "0#", the version and its
    // separator.
    if (!plain.starts_with(versionField)) {
        // Perhaps not scrambled: the readable form, whose fields run over many lines.
        std::string whole;
        const FileStatus status = ReadWhole(path, whole);
        if (status != FileStatus::Read) {
            result.status = status;
            return result;
        }
        if (whole.starts_with(versionField)) plain = std::move(whole);
    }
    // If neither form starts with the version, the descrambled line is still here. One "#" is
    // enough to go on, so a level with another version reaches Parse, which reports it as a
    // problem.
    if (plain.find('#') == std::string::npos) {
        result.status = FileStatus::NotALevel;
        return result;
    }
    result.status = FileStatus::Read;
    result.document = Parse(plain);
    return result;
}

const char* Describe(FileStatus status) {
    switch (status) {
        case FileStatus::Read:
            return "was read";
        case FileStatus::Missing:
            return "does not exist";
        case FileStatus::Unreadable:
            return "cannot be read";
        case FileStatus::TooLarge:
            return "is too large to be a level";
        case FileStatus::NotALevel:
            return "is not a level file";
    }
    return "cannot be read";
}

}  // namespace vl::level
