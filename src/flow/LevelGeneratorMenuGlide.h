// Glides its entity (the menu's camera) along the pieces a LevelGeneratorMenu laid, in their order,
// looking ahead along the track; at the end it starts over from the first piece.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class LevelGeneratorMenu;

class LevelGeneratorMenuGlide : public Component {
    VL_COMPONENT(LevelGeneratorMenuGlide)
public:
    Ref<LevelGeneratorMenu> track;     // the generator whose pieces are followed
    float speed = 4.0f;                // m/s along the track, > 0
    Vector3 offset{0.0f, 3.0f, 0.0f};  // m from each piece's place to the path
    float lookAhead = 10.0f;           // m further along the path that the view looks at
    float smoothing = 4.0f;            // m either side averaged into the position, rounding corners

    void OnFrame() override;

    // Metres travelled from the first piece, wrapped to the track's length.
    [[nodiscard]] float travelled() const { return travelled_; }

private:
    bool Gather();
    [[nodiscard]] Vector3 At(float distance) const;

    std::vector<Vector3> points_;
    std::vector<float> along_;  // m from the first point to each point
    float travelled_ = 0.0f;
};

}  // namespace vl
