#include "content/SampleLevels.h"

#include "content/EmbeddedLevels.h"
#include "flow/EncryptorDecryptor.h"
#include "flow/LevelFolders.h"
#include "platform/store/Files.h"

namespace vl::content {

std::vector<level::Document> SampleLevels() {
    std::vector<level::Document> out;
    for (const LevelFile& file : LevelFiles()) out.push_back(level::Parse(file.text));
    return out;
}

void WriteSampleLevels(const std::string& folder) {
    for (const level::Document& d : SampleLevels()) {
        const std::string text = "Vaultline level\n" + EncryptorDecryptor::EncryptDecrypt(level::Format(d)) + "\n";
        Files::WriteAtomic(Files::Join(folder, d.name + ".clv"), text);
    }
}

void RegisterSampleLevels() { LevelFolders::SetSampleWriter(WriteSampleLevels); }

}  // namespace vl::content
