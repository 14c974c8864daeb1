// Background music: one player that survives scene loads and plays random songs back to back,
// announcing each title.
#pragma once

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace vl {

class Levelmanager;

class SongManager : public Component {
    VL_COMPONENT(SongManager)
public:
    static Ref<SongManager> instance;  // the surviving music player

    Ref<AudioSource> source;
    std::vector<AudioClipPtr> songs;  // a clip's name is the song's title
    Ref<Text> SongName;
    Ref<Animator> songchoose;  // title pop-up, state "SongChoose"

    void OnCreate() override;
    void OnFrame() override;

private:
    static constexpr std::size_t kTitleRoom = 64;  // bytes kept for "Song : " and a title
    Ref<Levelmanager> level_;                      // the level this player is in; empties when a load ends it
    bool duplicate_ = false;
    bool warnedEmpty_ = false;
};

}  // namespace vl
