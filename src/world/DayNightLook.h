// The open world's look by day and by night: sky, fog and ambient light, the sun and the moon, the
// street lamps and lit windows, the player's flashlight and the two ambience loops. The director's
// morning and night switches call SetDay; the overlay animation and the loops' cross-fade are driven
// by its clock.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vl {

class Animator;
class AudioSource;
class Material;
class MeshRenderer;

class DayNightLook : public Component {
    VL_COMPONENT(DayNightLook)
public:
    static constexpr const char* kMorningState = "Morning";  // overlay states, played at a flip
    static constexpr const char* kNightState = "Night";

    std::shared_ptr<Material> DayMaterial;    // sky by day: "_SkyTop", "_SkyHorizon"
    std::shared_ptr<Material> NightMaterial;  // sky by night
    Color fogDay{0.68f, 0.77f, 0.87f, 1.0f};
    Color fogNight{0.05f, 0.07f, 0.12f, 1.0f};
    float fogDensityDay = 0.006f;    // per metre, exponential squared; >= 0
    float fogDensityNight = 0.016f;  // per metre: the dark closes in
    Color ambientDay{0.35f, 0.37f, 0.42f, 1.0f};
    Color ambientNight{0.07f, 0.09f, 0.15f, 1.0f};
    float cloudsDay = 0.45f;    // [0, 1] of the sky
    float cloudsNight = 0.2f;
    std::vector<Ref<Entity>> Lights;       // on by day only: the sun
    std::vector<Ref<Entity>> nightLights;  // on at night only: the moon and the lamps' lights
    std::vector<Ref<MeshRenderer>> glowing;  // lamp heads and lit windows: they glow at night
    float nightGlow = 1.2f;        // emission of the glowing parts at night, in multiples of their colour
    Ref<Entity> flashLight;        // the player's; on at night
    Ref<Animator> MorningNightOverlay;  // screen tint: states "Morning" and "Night"
    Ref<AudioSource> morningambience;   // looping; heard by day
    Ref<AudioSource> nightambience;     // looping; heard at night
    bool isDay = true;

    // Sky, fog, ambient light, day and night lights, glow and flashlight for the phase.
    void SetDay(bool day);

    void OnStart() override;
};

}  // namespace vl
