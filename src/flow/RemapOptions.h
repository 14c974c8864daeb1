// The Controls screen of the options: every action with its keyboard-or-mouse input and its gamepad
// input. Choosing a cell listens for the next input of that device (Escape cancels); an input
// another action holds is swapped with it, and the status line says so. "Reset to defaults" puts
// every action back. Each change is stored at once.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace vl {

class RemapOptions : public Component {
    VL_COMPONENT(RemapOptions)
public:
    // Per action, in InputBindings::Actions() order: the texts on its two cells.
    std::vector<Ref<Text>> keyCells, padCells;
    Ref<Text> status;
    Color normalColor = Color::white();
    Color changedColor{1.0f, 0.78f, 0.2f, 1.0f};  // cells a swap just changed

    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    void ListenKey(int action);
    void ListenPad(int action);
    void ResetDefaults();

    [[nodiscard]] bool listening() const { return listening_ >= 0; }

private:
    void Listen(int action, bool pad);
    void Apply(int action, bool pad, int key, int padInput);
    void Show();
    void Say(const std::string& text);

    int listening_ = -1;
    bool listeningPad_ = false;
    std::vector<bool> changed_;
};

}  // namespace vl
