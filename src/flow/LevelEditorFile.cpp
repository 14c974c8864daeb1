/*
 * Turns a level document into a file and back, and decides where that file goes. On the way out,
 * NewPath picks a free path from the cleaned level name, and Save creates the folder and writes
 * the text built by FileText. On the way in, Open reads the file and passes the document through
 * KeepKnownPieces, so partial damage becomes a message rather than a failure. Nothing is cached:
 * Folder reads the preference on each call, so a changed setting takes effect at once.
 */
#include "flow/LevelEditorFile.h"

#include <filesystem>

#include "flow/EncryptorDecryptor.h"
#include "flow/LevelFile.h"
#include "flow/LevelFolders.h"
#include "flow/PieceKinds.h"
#include "flow/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/Prefs.h"

namespace vl {

namespace {

constexpr std::size_t kMessageLines = 3;  // causes named in the one message; the rest are counted

// Resolves links and dots even when the last parts of the path do not exist yet; on an error the
// path is compared as given.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

}  // namespace

std::string LevelEditorFile::Folder() {
    const std::string stored = Prefs::GetString(keys::LevelEditorFilePath);
    return stored.empty() ? DataFolder::Join(LevelFolders::kEditorFolder) : stored;
}

std::string LevelEditorFile::FileNameFor(std::string_view levelName) {
    std::string name;
    for (const char c : levelName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
        // The limit counts bytes before trimming, so leading spaces use it up too. A multi-byte
        // character becomes one '_' per byte.
        if (name.size() == kMaxFileNameBytes) break;
    }
    while (!name.empty() && (name.back() == ' ' || name.front() == ' ')) {
        if (name.back() == ' ') name.pop_back();
        else name.erase(0, 1);
    }
    if (name.find_first_not_of('_') == std::string::npos) name = "Untitled";
    return name + ".clv";
}

std::string LevelEditorFile::NewPath(std::string_view levelName) {
    const std::string file = FileNameFor(levelName);
    // Takes off the four characters of ".clv" so the number lands before the extension.
    const std::string stem = file.substr(0, file.size() - 4);
    std::string path = Files::Join(Folder(), file);
    for (int n = 2; Files::Exists(path) && n <= kMaxNameTries; ++n)
        path = Files::Join(Folder(), stem + " " + std::to_string(n) + ".clv");
    // Empty when the plain name and numbers 2 to 100 are all taken; Save refuses an empty path, so
    // nothing is overwritten.
    return Files::Exists(path) ? std::string() : path;
}

bool LevelEditorFile::InFolder(const std::string& path) {
    if (path.empty()) return false;
    // Only the direct parent counts: a file in a subfolder of Folder() is not in it.
    const std::filesystem::path parent = std::filesystem::path(Canonical(path)).parent_path();
    return parent == std::filesystem::path(Canonical(Folder()));
}

std::string LevelEditorFile::FileText(const level::Document& level) {
    return std::string(kHeaderLine) + "\n" + EncryptorDecryptor::EncryptDecrypt(level::Format(level)) + "\n";
}

bool LevelEditorFile::Save(const level::Document& level, const std::string& path) {
    if (path.empty()) return false;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !Files::MakeFolders(folder)) return false;
    return Files::WriteAtomic(path, FileText(level));
}

std::string LevelEditorFile::KeepKnownPieces(level::Document& doc, std::string_view source) {
    // A kind the game does not know cannot be shown or played; it is dropped and named.
    std::vector<level::Piece> known;
    for (level::Piece& p : doc.pieces) {
        if (level::PieceKinds::Find(p.kind) != nullptr) known.push_back(std::move(p));
        else doc.problems.Add("unknown piece kind", p.field, Log::Quote(p.kind, 40));
    }
    doc.pieces = std::move(known);
    doc.version = level::kVersion;
    // The lines must be taken before the problems are cleared; they hold the read problems as well
    // as the kinds dropped above.
    const std::vector<std::string> lines = doc.problems.Lines();
    doc.problems = {};
    if (lines.empty()) return {};
    std::string dropped;
    for (std::size_t i = 0; i < lines.size() && i < kMessageLines; ++i) dropped += (i > 0 ? "; " : "") + lines[i];
    // With five lines, three are named and the message ends in "; and 2 more".
    if (lines.size() > kMessageLines) dropped += "; and " + std::to_string(lines.size() - kMessageLines) + " more";
    std::string message = "Opened " + Log::Quote(source, 80) + " without what could not be read: " + dropped;
    Log::Warn("Editor: " + message);
    return message;
}

LevelEditorFile::Opened LevelEditorFile::Open(const std::string& path) {
    Opened opened;
    const std::string fileName = std::filesystem::path(path).filename().string();
    level::LevelFileResult file = level::ReadLevelFile(path);
    if (!file.ok()) {
        opened.message = "Cannot open " + Log::Quote(fileName, 80) + ": it " + level::Describe(file.status) + ".";
        return opened;
    }
    level::Document& doc = file.document;
    opened.message = KeepKnownPieces(doc, fileName);
    opened.level = std::move(doc);
    // Dropped pieces still count as success, so a caller has to look at the message even when ok
    // is true.
    opened.ok = true;
    return opened;
}

}  // namespace vl
