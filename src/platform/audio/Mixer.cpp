/*
 * Holds one process-wide set of named volume groups under a shared master. Groups are created on
 * first use with the master as parent and are kept, so a name gives the same group each time.
 * Losing focus mutes through the master's mute flag and leaves volumes untouched.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"

namespace vl {

namespace {

struct State {
    MixerGroupPtr master = MixerGroup::Create(std::string(Mixer::kMaster));
    std::vector<MixerGroupPtr> groups;
    MixerGroupPtr effects;
    bool muteOnFocusLoss = true;
    bool focused = true;
};

State& S() {
    static State state;
    return state;
}

// Run after each change to either flag, since mute is derived from both.
void ApplyFocus() { S().master->mute = S().muteOnFocusLoss && !S().focused; }

}  // namespace

const MixerGroupPtr& Mixer::Master() { return S().master; }

MixerGroupPtr Mixer::Group(std::string_view name) {
    State& s = S();
    if (name == kMaster) return s.master;
    for (const MixerGroupPtr& g : s.groups)
        if (g->name == name) return g;
    s.groups.push_back(MixerGroup::Create(std::string(name), s.master));
    return s.groups.back();
}

const MixerGroupPtr& Mixer::Default() {
    State& s = S();
    if (!s.effects) s.effects = Group(kEffects);
    return s.effects;
}

void Mixer::SetVolume(std::string_view name, float volume) {
    // A non-finite volume becomes full volume; an unknown name creates its group, so volumes can
    // be set early.
    Group(name)->volume = Mathf::IsFinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void Mixer::SetMuteOnFocusLoss(bool mute) {
    S().muteOnFocusLoss = mute;
    ApplyFocus();
}

bool Mixer::MuteOnFocusLoss() { return S().muteOnFocusLoss; }

void Mixer::SetFocused(bool focused) {
    S().focused = focused;
    ApplyFocus();
}

bool Mixer::Focused() { return S().focused; }

void Mixer::Reset() {
    State& s = S();
    s.master->volume = 1.0f;
    for (const MixerGroupPtr& g : s.groups) g->volume = 1.0f;
    s.muteOnFocusLoss = true;
    s.focused = true;
    ApplyFocus();
}

}  // namespace vl
