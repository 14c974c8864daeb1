// A text entry box: focused by a click, fed typed text by UiInput, and reporting the text when the
// edit ends (Enter, or a press elsewhere).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/ui/OperationBinding.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace vl {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable {
    VL_COMPONENT_DERIVED(InputField, Selectable)
public:
    std::string text;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // characters (not bytes); 0 for no limit
    Ref<Text> textComponent;  // shows `text`
    Ref<Graphic> placeholder; // shown while `text` is empty
    OperationBinding onEndEdit;       // called with the text when an edit ends
    OperationBinding onValueChanged;  // called with the text on each change while editing

    void OnFrame() override;
    void OnDisable() override;

    [[nodiscard]] bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit and reports the text.
    void DeactivateInputField();
    // Sets the text as typed into the field would be filtered, without notifying.
    void SetTextWithoutNotify(std::string_view t);

    // Typing while focused; ignored otherwise.
    void Append(std::string_view utf8);
    void Backspace();
    void Submit() { DeactivateInputField(); }
    // Escape: restores the text from before the edit and reports nothing.
    void Cancel();

    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnFocusLost() override;

private:
    [[nodiscard]] bool Accepts(std::string_view current, std::string_view utf8Char) const;
    void SyncVisuals();

    bool focused_ = false;
    std::string textBeforeEdit_;
};

}  // namespace vl
