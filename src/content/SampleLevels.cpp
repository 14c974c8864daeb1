/*
 * Turns the embedded level texts into files for the custom level folder. Each text is parsed into
 * a document, formatted again, scrambled and put under a plain header line. The result is either
 * written straight into a given folder or supplied through the callback handed to LevelFolders.
 */
#include "content/SampleLevels.h"

#include <string_view>

#include "content/ArenaScene.h"
#include "content/EmbeddedLevels.h"
#include "content/OpenWorldScene.h"
#include "content/RangeScene.h"
#include "flow/EncryptorDecryptor.h"
#include "platform/store/Files.h"

namespace vl::content {

std::vector<level::Document> SampleLevels() {
    std::vector<level::Document> out;
    // The range's, the arena's and the city's files are their scenes' own: none is a level to run.
    for (const LevelFile& file : LevelFiles()) {
        // As a view, the name is compared by its characters; two plain C strings would compare by
        // address.
        const std::string_view name(file.name);
        if (name != kRangeLevelFile && name != kArenaLevelFile && name != kCityLevelFile) out.push_back(level::Parse(file.text));
    }
    return out;
}

std::vector<LevelFolders::SampleFile> SampleLevelFiles() {
    std::vector<LevelFolders::SampleFile> files;
    for (const level::Document& d : SampleLevels())
        files.push_back({d.name + ".clv", "Vaultline level\n" + EncryptorDecryptor::EncryptDecrypt(level::Format(d)) + "\n"});
    return files;
}

void WriteSampleLevels(const std::string& folder) {
    for (const LevelFolders::SampleFile& file : SampleLevelFiles())
        Files::WriteAtomic(Files::Join(folder, file.fileName), file.text);
}

// Passes the function itself, not its result, so registering parses no level.
void RegisterSampleLevels() { LevelFolders::SetSamples(SampleLevelFiles); }

}  // namespace vl::content
