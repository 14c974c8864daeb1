/*
 * Filters, stores and displays the text of an entry box. ActivateInputField opens an edit and
 * keeps a copy of the text; while focused_ is set, Append and Backspace change the text. The edit
 * closes through DeactivateInputField, which reports the result, or through Cancel, which puts the
 * copy back. Typed text and text given to SetTextWithoutNotify both pass through Accepts, and
 * SyncVisuals carries the outcome to the text component and placeholder.
 */
#include "platform/ui/InputField.h"

#include <cctype>

#include "platform/ui/UiInput.h"

namespace vl {

VL_FIELDS(InputField, text, contentType, characterLimit)
VL_OPERATIONS(InputField, ActivateInputField, DeactivateInputField)

namespace {

// Length of the UTF-8 sequence starting with this byte (1 for stray continuation bytes).
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    // The high bits give the length: 0xE2 shifted right by 4 is 0xE, so three bytes.
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

size_t CountCharacters(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

}  // namespace

// Judges one character against the text before it. As characters are added only at the end, an
// empty `current` means a minus sign would come first.
bool InputField::Accepts(std::string_view current, std::string_view ch) const {
    if (ch.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(ch[0]);
    if (c < 0x20 || c == 0x7F) return false;  // control characters never enter the text
    if (characterLimit > 0 && static_cast<int>(CountCharacters(current)) >= characterLimit) return false;
    switch (contentType) {
        case InputContentType::Standard: return true;
        case InputContentType::IntegerNumber:
            if (ch.size() != 1) return false;
            if (std::isdigit(c)) return true;
            return c == '-' && current.empty();
        case InputContentType::DecimalNumber: {
            if (ch.size() != 1) return false;
            if (std::isdigit(c)) return true;
            if (c == '-') return current.empty();
            // Either decimal mark, once: number formats differ between devices.
            if (c == '.' || c == ',') return current.find_first_of(".,") == std::string_view::npos;
            return false;
        }
    }
    return false;
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    std::string filtered;
    for (size_t i = 0; i < t.size();) {
        // A sequence cut off by the end of the input is shortened to the bytes that are left.
        const size_t len = std::min(SequenceLength(static_cast<unsigned char>(t[i])), t.size() - i);
        const std::string_view ch = t.substr(i, len);
        // Tests against what was kept so far, not the raw input: for DecimalNumber "1.2.3" becomes
        // "1.23", for IntegerNumber "1-2" becomes "12".
        if (Accepts(filtered, ch)) filtered.append(ch);
        i += len;
    }
    text = std::move(filtered);
    SyncVisuals();
}

void InputField::Append(std::string_view utf8) {
    if (!focused_) return;
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view ch = utf8.substr(i, len);
        if (Accepts(text, ch)) {
            text.append(ch);
            changed = true;
        }
        i += len;
    }
    if (!changed) return;
    SyncVisuals();
    // An unbound event is skipped here, since Invoke would log a warning about its missing target.
    if (!onValueChanged.operation.empty()) onValueChanged.Invoke("InputField '" + name() + "'", text);
}

void InputField::Backspace() {
    if (!focused_ || text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: "aé" is 3
    // bytes, cut moves from 2 to 1, and "a" remains.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
    SyncVisuals();
    if (!onValueChanged.operation.empty()) onValueChanged.Invoke("InputField '" + name() + "'", text);
}

void InputField::ActivateInputField() {
    if (focused_ || !interactable || !isActiveAndEnabled()) return;
    focused_ = true;
    textBeforeEdit_ = text;
    if (Scene* s = Scene::CurrentOrNull(); s != nullptr && &scene() == s) UiInput::Current().SetFocus(this);
    SyncVisuals();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before reporting, so an operation that disables this field returns at the check
    // above and the edit is reported once.
    focused_ = false;
    SyncVisuals();
    if (!onEndEdit.operation.empty()) onEndEdit.Invoke("InputField '" + name() + "'", text);
}

void InputField::Cancel() {
    if (!focused_) return;
    focused_ = false;
    text = textBeforeEdit_;
    SyncVisuals();
}

void InputField::OnPointerUp(const PointerEvent& e, bool over) {
    Selectable::OnPointerUp(e, over);
    if (over) ActivateInputField();
}

void InputField::OnFocusLost() { DeactivateInputField(); }

// `text` is public and may be assigned directly, so the visuals are refreshed each frame.
void InputField::OnFrame() { SyncVisuals(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Hiding a field mid-edit ends the edit, as leaving a screen would.
    DeactivateInputField();
}

void InputField::SyncVisuals() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty() && !focused_);
}

}  // namespace vl
