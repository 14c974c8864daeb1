// The settings tests run on the flow tests' fixture: a private data folder and preference store per
// test, and a fresh engine with the input layer.
#pragma once

#include "flow/FlowFixture.h"

namespace vl::testing {

inline constexpr float kStep = kFrame;

using SettingsTest = EngineTest;

}  // namespace vl::testing
