// Tiny scenes for the projectiles: items with known tuning dropped or thrown onto tagged boxes, enemies
// that record the damage they are dealt, a sound registry that shows what played, all run through the
// engine loop at 60 frames per second.
#pragma once

#include <string>

#include "audio/AudioManager.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "player/combat/CombatFixture.h"
#include "player/combat/Grenade.h"

namespace vl::testing {

inline constexpr const char* kBlast = "TestBlast";
inline constexpr float kSecond = 60.0f;  // frames

class ProjectileTest : public CombatTest {
protected:
    ProjectileTest() {
        Templates::Register(kBlast, [](Entity&) {});
        // Long clips, so a sound played during a test is still playing when it is checked.
        const AudioClipPtr clip = AudioSynth::ToClip("Test", AudioSynth::Tone(Waveform::Sine, 440.0f, 20.0f));
        Scene& scene = engine.scene();
        scene.BeginBatch();
        sounds = &scene.CreateEntity("AudioManager").Add<AudioManager>();
        for (const char* name : {"explosion", "glass"}) {
            Sound s;
            s.name = name;
            s.clip = clip;
            sounds->sounds.push_back(s);
        }
        scene.EndBatch();
    }

    bool Played(const char* name) const {
        for (const Sound& s : sounds->sounds)
            if (s.name == name) return s.source && s.source->isPlaying();
        return false;
    }

    // A loose item of `kind` at `at`, moving at `velocity`; its blast effect is kBlast.
    Grenade& Item(bool Grenade::*kind, const Vector3& at, const Vector3& velocity = {}) {
        Entity& e = engine.scene().CreateEntity("Item");
        e.transform().SetPosition(at);
        Rigidbody& rb = e.Add<Rigidbody>();
        rb.SetVelocity(velocity);
        e.Add<BoxCollider>().size = {0.15f, 0.15f, 0.15f};
        Grenade& g = e.Add<Grenade>();
        g.*kind = true;
        g.explosion = kBlast;
        return g;
    }

    // An enemy's main collider ("enemy") carrying its health, as the enemy body has them.
    TestEnemyHealth& EnemyAt(const char* name, const Vector3& at, const char* tag = "enemy") {
        Entity& e = Box(name, at, {0.6f, 1.8f, 0.6f}, tag);
        return e.Add<TestEnemyHealth>();
    }

    // A loose dynamic crate at `at`.
    Rigidbody& Crate(const char* name, const Vector3& at, const char* tag = "Untagged") {
        Entity& e = Box(name, at, {0.4f, 0.4f, 0.4f}, tag);
        return e.Add<Rigidbody>();
    }

    int Count(const char* name) {
        int n = 0;
        for (const Entity* e : engine.scene().roots())
            if (e->name() == name && !e->IsDestroyed()) ++n;
        return n;
    }
    // Copies in view: a kept impact that has cleared away is switched off, not removed.
    int Showing(const char* name) {
        int n = 0;
        for (const Entity* e : engine.scene().roots())
            if (e->name() == name && !e->IsDestroyed() && e->activeSelf()) ++n;
        return n;
    }
    static bool Alive(const Ref<Entity>& e) { return e && !e->IsDestroyed(); }

    // Runs until `done` holds, at most `frames` frames; the frames it took.
    template <class Pred>
    int RunUntil(Pred done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return i;
            Run(1);
        }
        return done() ? frames : -1;
    }

    AudioManager* sounds = nullptr;
};

}  // namespace vl::testing
