// Warns on the control settings screen while two on-screen controls cover each other, where a touch
// would press only the one drawn on top: a line names them and both are tinted until they are apart.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "flow/HudLayout.h"
#include "flow/Settings.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Text.h"

namespace vl {

class HudOverlapWarning : public Component {
    VL_COMPONENT(HudOverlapWarning)
public:
    Ref<Settings> settings;  // whose controls, in layout order, are checked
    Ref<Text> warning;       // the line; hidden while nothing overlaps
    Color overlapColor{1.0f, 0.3f, 0.25f, 0.7f};  // tint of a covered control
    float tolerance = 2.0f;  // screen pixels two edges may share without counting as covered

    void OnAfterFrame() override;
    void OnDisable() override;

    // The pairs of controls (indices into the settings' list) found covering each other last frame.
    [[nodiscard]] const std::vector<std::pair<std::size_t, std::size_t>>& overlaps() const { return overlaps_; }
    // "Jump and Slide overlap", with one such part per pair, joined by "; ".
    [[nodiscard]] static std::string Message(const std::vector<std::string>& names,
                                             const std::vector<std::pair<std::size_t, std::size_t>>& pairs);

private:
    void Tint(bool restoreAll);

    std::vector<hud::Disc> discs_;
    std::vector<std::pair<std::size_t, std::size_t>> overlaps_;
    std::vector<std::pair<std::size_t, std::size_t>> shown_;  // what the line and the tints show now
    std::vector<Color> normal_;                               // each control's own colour
    std::vector<std::string> names_;
};

}  // namespace vl
