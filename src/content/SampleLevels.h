// The repository's level files, written scrambled into the custom level folder as its samples.
#pragma once

#include <string>
#include <vector>

#include "flow/LevelFolders.h"
#include "flow/LevelFormat.h"

namespace vl::content {

[[nodiscard]] std::vector<level::Document> SampleLevels();
// Each sample as the file "<name>.clv": a comment line, then the scrambled level line.
[[nodiscard]] std::vector<LevelFolders::SampleFile> SampleLevelFiles();
// Writes every sample file into `folder`.
void WriteSampleLevels(const std::string& folder);
// Gives the options screen's start-up maintenance the samples to write into the custom folder.
void RegisterSampleLevels();

}  // namespace vl::content
