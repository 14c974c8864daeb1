// Damage feedback on the player's root: publishes the controller's hit flag from the body animation, and
// has its own damage operations with hit animations, hit sounds, sparks, a low-health overlay and a
// death fade.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace vl {

class Animator;
class AudioSource;
class CameraShaker;
class Image;
class ParticleSystem;
class RigidbodyFirstPersonController;

class player_health : public Component {
    VL_COMPONENT(player_health)
public:
    ~player_health() override;

    static constexpr float kMaxHealth = 1000.0f;  // the regeneration limit and the overlay's scale

    Ref<RigidbodyFirstPersonController> rbfps;
    Ref<ParticleSystem> ElectricityParticleEffect;  // restarted on every hit
    Ref<Animator> arms;
    Ref<Animator> anim;  // body
    Ref<AudioSource> hitAudio;
    std::vector<AudioClipPtr> gethitsounds;  // one picked at random per sounding hit
    bool ishit = false;      // mirror of the controller's IsHit
    bool isRealHit = false;  // true for 0.2 s after a damage call
    bool IsDead = false;
    float health = 1000.0f;
    Ref<Image> imageLowHealth;  // red overlay, opaque at 0 health
    Ref<Image> imageDie;        // black fade after death
    float x_imagedie = 0.0f;    // current death-fade alpha
    float healpersecond = 5.0f;
    float regentime = 0.2f;  // seconds after a hit before regeneration
    float regen = 0.0f;      // regeneration countdown

    void ApplyDamage(float damage, const std::string& animname);
    void ApplyDamageSound(float damage, const std::string& animname);
    void ApplyDamageBullet(float damage);
    void heal();
    void StopIsRealHit();

    void OnStart() override;
    void OnFrame() override;

private:
    void Hit(float damage);
    void RestartSparks();

    Ref<CameraShaker> shaker_;
};

}  // namespace vl
