// The game's synthesized sounds and music, each made once when first needed, and the scene objects
// that play them: the sound registry and the music player with its title pop-up.
#pragma once

#include <string_view>
#include <vector>

#include "audio/Sound.h"

namespace vl {
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kSongTitleControllerName = "SongTitle";

// Registers every clip, none of them synthesized yet (idempotent), and registers the title pop-up controller.
void RegisterSounds();
// A synthesized effect by registry name; null for an unknown one.
[[nodiscard]] AudioClipPtr SoundClip(std::string_view name);
// The music tracks; each clip's name is its title.
[[nodiscard]] const std::vector<AudioClipPtr>& MusicTracks();

// Entries of the scene registry ("explosion", "woosh"...) and of the player's ability registry.
[[nodiscard]] std::vector<Sound> SceneSoundEntries();
[[nodiscard]] std::vector<Sound> AbilitySoundEntries();

// The scene's `AudioManager` with every scene sound.
Entity& AddAudioManager(Scene& scene);
// The music player with its own canvas, title text and pop-up; survives scene loads.
Entity& AddSongManager(Scene& scene);
// A short click on the interface's mixer group, from the music player's object (it outlives scenes).
void PlayInterfaceClick();

}  // namespace vl::content
