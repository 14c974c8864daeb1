// The main menu's options: start-up maintenance of the stored preferences, the graphics options
// (resolution step, bloom, control transparency), the start button and the web links.
#pragma once

#include <string>

#include "flow/SceneList.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"

namespace vl {

class Options : public Component {
    VL_COMPONENT(Options)
public:
    static constexpr int kPlaySceneIndex = scenes::kWorld.buildIndex;
    static constexpr int kFrameRate = 60;

    int Version = 1;    // the build's settings version; a change wipes the stored preferences once
    bool Demo = false;  // demonstration build: grants currencies
    std::string Checked, Unchecked;  // check-box textures
    Ref<RawImage> Low, Med, High;
    Ref<RawImage> bloomyes, bloomno;
    Ref<Slider> TransparencyUISlider;  // 0..1
    // Web addresses behind the link buttons (content sets them).
    std::string ChannelLink, EditorTutorialLink, ShareTutorialLink, ChatLink, ProfileLink;

    void OnStart() override;
    void OnFrame() override;

    void CheckLow();
    void CheckMed();
    void CheckHigh();
    void CheckBloom();
    void Uncheckbloom();
    void Valuechange();
    void StartGame();
    void YoutubeLink();
    void YoutubeLinkTutorialEditor();
    void YoutubeLinkTutorialShare();
    void DiscordLink();
    void TwitterLink();

    [[nodiscard]] bool startedGame() const { return StartedGame; }

    // A step's share of the window on each axis, so the image keeps the window's aspect and
    // follows it when it resizes; 0 for a text that names no step.
    [[nodiscard]] static float StepScale(const std::string& step);
    // Draws the 3D image at `step`'s share of the window; false (nothing changed) for an unknown step.
    static bool ApplyStep(const std::string& step);

private:
    void Maintenance();
    void ResetOnVersionChange();
    // Marks `step`'s box and applies its resolution; false for a text that names no step.
    bool ShowStep(const std::string& step);
    void ShowBloom(const std::string& choice);
    void Mark(const Ref<RawImage>& box, bool on) const;

    bool StartedGame = false;
    Ref<Camera> cam;
};

}  // namespace vl
