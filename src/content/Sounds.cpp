/*
 * Turns small synthesis recipes into the game's effects and music, and places the scene objects
 * that play them. One process-wide library holds the clips: effects are looked up by name, music
 * is an ordered list. The lookups fill that library themselves before reading it, so callers need
 * no set-up call. The scene builders hand the clips to the audio manager and the music player. The
 * music player also supplies the single source for interface clicks, so a click before the first
 * player exists makes no sound.
 */
#include "content/Sounds.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "audio/AudioManager.h"
#include "audio/SongManager.h"
#include "content/HelicopterSounds.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace vl::content {

namespace {

using S = AudioSynth;

constexpr int kMusicRate = 22050;  // music needs less bandwidth than effects and builds faster
constexpr float kBeat = 0.25f;      // s per eighth note at 120 beats per minute

// The noise sets the 1.6 s length and the thump, at 0.6 s, ends inside it. The other layered
// effects follow the same pattern, which keeps their real length equal to the one they are
// registered with.
SynthBuffer Explosion() {
    SynthBuffer b = S::Noise(1.6f, 1.0f, 11);
    S::LowPass(b, 900.0f);
    S::ApplyDecay(b, 0.35f);
    SynthBuffer thump = S::Sweep(Waveform::Sine, 120.0f, 35.0f, 0.6f, 1.0f);
    S::ApplyDecay(thump, 0.2f);
    S::MixInto(b, thump, 0.8f);
    S::Normalize(b);
    return b;
}

SynthBuffer Woosh(float seconds, float cutoff, std::uint32_t seed) {
    SynthBuffer b = S::Noise(seconds, 1.0f, seed);
    S::LowPass(b, cutoff);
    // The three timed stages take 0.4, 0.2 and 0.4 of the length and so fill it exactly at any
    // duration: 0.1, 0.05 and 0.1 s for a 0.25 s sound. The 0.5 is a level, so it does not scale.
    S::ApplyEnvelope(b, {seconds * 0.4f, seconds * 0.2f, 0.5f, seconds * 0.4f});
    S::Normalize(b, 0.7f);
    return b;
}

SynthBuffer Glass() {
    SynthBuffer b = S::Noise(0.5f, 0.6f, 23);
    S::ApplyDecay(b, 0.08f);
    // The pings stand in the ratio 2:3:4 and decay more slowly than the noise, so a ring is left
    // after the crack.
    for (float hz : {2600.0f, 3900.0f, 5200.0f}) {
        SynthBuffer ping = S::Tone(Waveform::Sine, hz, 0.45f, 0.3f);
        S::ApplyDecay(ping, 0.12f);
        S::MixInto(b, ping);
    }
    S::Normalize(b, 0.8f);
    return b;
}

SynthBuffer Grapple() {
    SynthBuffer b = S::Sweep(Waveform::Saw, 900.0f, 250.0f, 0.35f, 0.5f);
    S::ApplyEnvelope(b, {0.005f, 0.05f, 0.6f, 0.15f});
    SynthBuffer clank = S::Noise(0.08f, 0.8f, 31);
    S::ApplyDecay(clank, 0.02f);
    S::MixInto(b, clank, 1.0f);
    S::Normalize(b, 0.8f);
    return b;
}

SynthBuffer Stinger() {
    SynthBuffer b = S::Tone(Waveform::Triangle, 110.0f, 3.0f, 0.5f);
    S::MixInto(b, S::Tone(Waveform::Sine, 116.5f, 3.0f, 0.4f));  // a slow beat against the low tone
    SynthBuffer air = S::Noise(3.0f, 0.3f, 41);
    S::LowPass(air, 400.0f);
    S::MixInto(b, air);
    // Shaped after mixing so that both tones and the air swell and fade as one. The timed stages
    // add up to 2.7 s, which leaves 0.3 s at the held level.
    S::ApplyEnvelope(b, {1.0f, 0.5f, 0.7f, 1.2f});
    S::Normalize(b, 0.6f);
    return b;
}

SynthBuffer Click() {
    SynthBuffer b = S::Tone(Waveform::Sine, 1400.0f, 0.05f, 0.8f);
    S::ApplyDecay(b, 0.012f);
    S::Normalize(b, 0.6f);
    return b;
}

SynthBuffer Ability(float fromHz, float toHz, float seconds, Waveform wave) {
    SynthBuffer b = S::Sweep(wave, fromHz, toHz, seconds, 0.6f);
    // The attack is fixed while the other stages scale. Together they fit as long as the sound
    // lasts at least 0.05 s; at 0.2 s they take 0.01, 0.06 and 0.1 s.
    S::ApplyEnvelope(b, {0.01f, seconds * 0.3f, 0.5f, seconds * 0.5f});
    S::Normalize(b, 0.7f);
    return b;
}

SynthBuffer Crash() {
    SynthBuffer b = S::Noise(0.7f, 1.0f, 53);
    S::LowPass(b, 2500.0f);
    S::ApplyDecay(b, 0.18f);
    SynthBuffer low = S::Tone(Waveform::Square, 70.0f, 0.3f, 0.5f);
    S::ApplyDecay(low, 0.1f);
    S::MixInto(b, low);
    S::Normalize(b);
    return b;
}

// Equal temperament, where twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 Hz
// and -24 gives 110 Hz.
float NoteHz(int semitonesFromA) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA) / 12.0f); }

// A track is `bars` bars of eight beats; every note ends inside its bar.
float TrackSeconds(float beat, int bars) { return beat * 8.0f * static_cast<float>(bars); }

// A loop of bass, arpeggio and drums over a chord progression, repeated `bars` times.
SynthBuffer Track(const std::vector<std::vector<int>>& chords, Waveform lead, float beat, int bars,
                  std::uint32_t seed) {
    // Starts empty and grows as notes are mixed in at later times. The bass fills each bar to its
    // end, so the finished length equals TrackSeconds.
    SynthBuffer out = S::Silence(0.0f, kMusicRate);
    float t = 0.0f;
    for (int bar = 0; bar < bars; ++bar) {
        // Chords repeat in order, one per bar. Both the progression and each chord must be
        // non-empty, because their sizes are used as divisors. A bar count that is no multiple of
        // the progression cuts the last pass short: 14 bars over four chords end on the second.
        const std::vector<int>& chord = chords[static_cast<size_t>(bar) % chords.size()];
        SynthBuffer bass = S::Tone(Waveform::Triangle, NoteHz(chord[0] - 24), beat * 8.0f, 0.5f, kMusicRate);
        S::ApplyEnvelope(bass, {0.01f, 0.2f, 0.7f, 0.3f});
        S::MixInto(out, bass, 1.0f, t);
        for (int step = 0; step < 8; ++step) {
            // Cycles through the chord and moves up an octave for the second half of the bar. For
            // {0, 3, 7} the eight steps are 0, 3, 7, 0, 15, 19, 12, 15.
            const int note = chord[static_cast<size_t>(step) % chord.size()] + (step >= 4 ? 12 : 0);
            SynthBuffer n = S::Tone(lead, NoteHz(note), beat * 0.9f, 0.25f, kMusicRate);
            S::ApplyEnvelope(n, {0.005f, 0.05f, 0.5f, beat * 0.4f});
            S::MixInto(out, n, 1.0f, t + beat * static_cast<float>(step));
            if (step % 2 == 0) {
                SynthBuffer kick = S::Sweep(Waveform::Sine, 150.0f, 45.0f, 0.15f, 0.8f, false, kMusicRate);
                S::ApplyDecay(kick, 0.05f);
                S::MixInto(out, kick, 1.0f, t + beat * static_cast<float>(step));
            } else {
                // The seed changes with bar and step, so no two hats in a track share a seed, yet
                // the track comes out the same on each run.
                SynthBuffer hat = S::Noise(0.05f, 0.25f, seed + static_cast<std::uint32_t>(bar * 8 + step), kMusicRate);
                S::ApplyDecay(hat, 0.015f);
                S::MixInto(out, hat, 1.0f, t + beat * static_cast<float>(step));
            }
        }
        t += beat * 8.0f;
    }
    // Bass, lead and kick overlap and their nominal levels add up to 1.55. Scaling once over the
    // whole track brings the peak down without changing the balance between bars.
    S::Normalize(out, 0.8f);
    return out;
}

struct Library {
    // The transparent comparator lets SoundClip search with a string_view without building a
    // string.
    std::map<std::string, AudioClipPtr, std::less<>> effects;
    std::vector<AudioClipPtr> music;
};

Library& Lib() {
    static Library library;
    return library;
}

void RegisterSongTitleController() {
    auto ctl = std::make_shared<AnimatorController>(kSongTitleControllerName);
    AnimatorLayer& layer = ctl->AddLayer("Base");
    // Idle leaves the title as it is: shown in the menu, shrunk away after a pop-up in play.
    layer.AddState("Idle");
    // Pops in, holds for three seconds, and shrinks away again.
    auto pop = std::make_shared<Clip>("SongChoose", 4.0f);
    // The empty path targets the animator's own object, so the animator must sit on the title
    // itself. The scale overshoots to 1.1 before settling at 1. Neither state has a transition, so
    // the pop-up runs only when code starts it by name.
    pop->AddTrack("", TrackProperty::Scale,
                  {{0.0f, {0.0f, 0.0f, 1.0f}}, {0.25f, {1.1f, 1.1f, 1.0f}}, {0.4f, {1.0f, 1.0f, 1.0f}},
                   {3.6f, {1.0f, 1.0f, 1.0f}}, {4.0f, {0.0f, 0.0f, 1.0f}}},
                  Interpolation::Smooth);
    layer.AddState("SongChoose", pop);
    layer.SetDefaultState("Idle");
    AnimatorControllers::Current().Register(ctl);
}

}  // namespace

void RegisterSounds() {
    Library& lib = Lib();
    // Every clip is synthesized only when its samples are first needed (a real sound device playing
    // it, or the window filling its sounds after the first frame), so starting the game or a
    // headless run costs none of it. Each length is the one its recipe makes.
    if (lib.effects.empty()) {
        auto add = [&](const char* name, float seconds, std::function<SynthBuffer()> make) {
            // The length is given by hand because there are no samples to measure yet. Changing a
            // recipe's duration means changing it here as well.
            lib.effects[name] = S::LazyClip(name, seconds, S::kDefaultRate, std::move(make));
        };
        add("explosion", 1.6f, Explosion);
        add("glass", 0.5f, Glass);
        add("smallwoosh", 0.25f, [] { return Woosh(0.25f, 2500.0f, 3); });
        add("woosh", 0.4f, [] { return Woosh(0.4f, 1500.0f, 5); });
        add("grapple", 0.35f, Grapple);
        add("stingerambience", 3.0f, Stinger);
        add("Dash", 0.3f, [] { return Ability(300.0f, 1200.0f, 0.3f, Waveform::Saw); });
        add("Shield", 0.6f, [] { return Ability(200.0f, 600.0f, 0.6f, Waveform::Square); });
        add("Stim", 0.5f, [] { return Ability(500.0f, 1600.0f, 0.5f, Waveform::Triangle); });
        add("Crash", 0.7f, Crash);
        add("click", 0.05f, Click);
        add("pickup", 0.2f, [] { return Ability(880.0f, 1760.0f, 0.2f, Waveform::Triangle); });
        add("helicopter", kRotorLoopSeconds, RotorLoop);
        add("helicopterfall", kRotorFailSeconds, RotorFailing);
    }
    if (lib.music.empty()) {
        // Semitones from A440: minor and major chords, the titles shown by the music player.
        auto add = [&](const char* title, std::vector<std::vector<int>> chords, Waveform lead, float beat, int bars,
                       std::uint32_t seed) {
            lib.music.push_back(S::LazyClip(title, TrackSeconds(beat, bars), kMusicRate,
                                            [=] { return Track(chords, lead, beat, bars, seed); }));
        };
        // The first chord is A, C, E (A minor) and the second F, A, C (F major). Sixteen bars of
        // eight 0.25 s beats last 32 s.
        add("Rooftops", {{0, 3, 7}, {-4, 0, 3}, {-7, -3, 0}, {-2, 2, 5}}, Waveform::Square, kBeat, 16, 101);
        add("Night Run", {{-3, 0, 4}, {-5, -1, 2}, {-8, -5, -1}, {-7, -3, 0}}, Waveform::Saw, kBeat * 0.85f, 20, 202);
        add("Concrete Pulse", {{2, 5, 9}, {0, 3, 7}, {-2, 2, 5}, {-3, 0, 4}}, Waveform::Triangle, kBeat * 1.1f, 14,
            303);
    }
    // Checked against the current registry, not the library, so a fresh registry gets the
    // controller even when the clips already exist.
    if (AnimatorControllers::Current().Find(kSongTitleControllerName) == nullptr) RegisterSongTitleController();
}

AudioClipPtr SoundClip(std::string_view name) {
    RegisterSounds();
    const auto it = Lib().effects.find(name);
    return it != Lib().effects.end() ? it->second : nullptr;
}

const std::vector<AudioClipPtr>& MusicTracks() {
    RegisterSounds();
    return Lib().music;
}

namespace {

constexpr float kClickVolume = 0.5f;

Ref<AudioSource>& InterfaceSource() {
    static Ref<AudioSource> source;
    return source;
}

// Keeps the order of the names, which SceneSoundEntries relies on. An unknown name still yields an
// entry, with a null clip.
std::vector<Sound> Entries(std::initializer_list<const char*> names) {
    std::vector<Sound> out;
    for (const char* name : names) {
        Sound s;
        s.name = name;
        s.clip = SoundClip(name);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

std::vector<Sound> SceneSoundEntries() {
    std::vector<Sound> s = Entries({"explosion", "glass", "smallwoosh", "woosh", "grapple", "stingerambience"});
    // Index 5 is "stingerambience" in the list above; inserting a name before it would quieten a
    // different sound.
    s[5].volume = 0.5f;  // the night stinger sits under the action
    return s;
}

void PlayInterfaceClick() {
    if (AudioSource* source = InterfaceSource().Get()) source->PlayOneShot(SoundClip("click"), kClickVolume);
}

std::vector<Sound> AbilitySoundEntries() { return Entries({"Dash", "Shield", "Stim", "Crash"}); }

Entity& AddAudioManager(Scene& scene) {
    Entity& e = scene.CreateEntity("AudioManager");
    AudioManager& m = e.Add<AudioManager>();
    m.mixerGroup = Mixer::Group(Mixer::kEffects);
    m.sounds = SceneSoundEntries();
    // Added after the scene list is built, so the index used there is not disturbed.
    m.sounds.push_back(Entries({"pickup"}).front());
    return e;
}

Entity& AddSongManager(Scene& scene) {
    Entity& e = scene.CreateEntity("SongManager");
    Canvas& canvas = e.Add<Canvas>();
    canvas.sortOrder = 50;
    canvas.scaleMode = CanvasScaleMode::FitReference;
    e.Add<RectTransform>();
    SongManager& m = e.Add<SongManager>();
    AudioSource& source = e.Add<AudioSource>();
    source.SetVolume(0.45f);
    source.SetMixerGroup(Mixer::Group(Mixer::kMusic));
    m.source = source;
    m.songs = MusicTracks();

    // The first music player survives every scene, so its click source serves them all.
    Entity& clicks = scene.CreateEntity("InterfaceSounds", &e.transform());
    AudioSource& click = clicks.Add<AudioSource>();
    click.SetMixerGroup(Mixer::Group(Mixer::kInterface));
    // A later music player also creates a click source, but the stored one is kept while it is
    // still valid.
    if (!InterfaceSource()) InterfaceSource() = click;

    Entity& title = scene.CreateEntity("SongTitle", &e.transform());
    RectTransform& rt = title.Add<RectTransform>();
    // Anchor and pivot are both the middle of the top edge, so the strip hangs down from there at
    // any canvas size.
    rt.SetAnchor({0.5f, 1.0f});
    rt.pivot = {0.5f, 1.0f};
    // A strip along the top edge that no screen reaches: on the reference area titles end 70 units
    // below the top, and the canvas only grows taller than that area, never shorter.
    rt.anchoredPosition = {0.0f, -12.0f};
    // With the 12 unit offset, the strip covers 12 to 68 units below the top, just short of the
    // titles' 70.
    rt.sizeDelta = {700.0f, 56.0f};
    Text& text = title.Add<Text>();
    text.fontSize = 34.0f;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = {1.0f, 0.92f, 0.6f, 1.0f};
    m.SongName = text;
    m.songchoose = title.Add<Animator>();
    m.songchoose->SetController(kSongTitleControllerName);
    return e;
}

}  // namespace vl::content
