// The repository's level files, written scrambled into the custom level folder as its samples.
#pragma once

#include <string>
#include <vector>

#include "flow/LevelFormat.h"

namespace vl::content {

[[nodiscard]] std::vector<level::Document> SampleLevels();
// Each sample as "<name>.clv" in `folder`: a comment line, then the scrambled level line.
void WriteSampleLevels(const std::string& folder);
// Makes the first start of the options screen fill a fresh custom level folder.
void RegisterSampleLevels();

}  // namespace vl::content
