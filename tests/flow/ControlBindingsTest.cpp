// Remapping of the game's actions: rebinding, swapping on a conflict, resetting, and stored bindings
// that name nothing.
#include "FlowFixture.h"
#include "flow/ControlBindings.h"
#include "platform/core/Log.h"

namespace vl::testing {
namespace {

class ControlBindingsTest : public EngineTest {
protected:
    ControlBindingsTest() { controls::DefineActions(); }
    ~ControlBindingsTest() override { InputBindings::Clear(); }

    static int Key(std::string_view action) { return InputBindings::Find(action)->key; }
    static PadInput Pad(std::string_view action) { return InputBindings::Find(action)->pad; }
};

TEST_F(ControlBindingsTest, RebindSwapAndResetTable) {
    struct Case {
        const char* action;
        int key;
        const char* swapped;  // the action that took the old key, "" for none
        int swappedKey;
    };
    const Case cases[] = {
        {"Crouch / slide", 'j', "", 0},                        // a free key: nobody else changes
        {"Jump", 'j', "Crouch / slide", KeyCode::kSpace},      // taken: crouch gets Space
        {"Fire", KeyCode::kMouse2, "", 0},                     // mouse buttons bind too
        {"Reload", 'w', "Move forward", 'r'},                  // movement keys are actions like any other
    };
    for (const Case& c : cases) {
        std::string swapped;
        ASSERT_TRUE(controls::StoreKey(c.action, c.key, &swapped)) << c.action;
        EXPECT_EQ(Key(c.action), c.key) << c.action;
        EXPECT_EQ(swapped, c.swapped) << c.action;
        if (*c.swapped != 0) {
            EXPECT_EQ(Key(c.swapped), c.swappedKey) << c.action;
        }
        EXPECT_TRUE(InputBindings::Conflicts().empty()) << c.action;
    }
    std::string swapped;
    ASSERT_TRUE(controls::StorePad("Move", PadInput::RightStick, &swapped));
    EXPECT_EQ(swapped, "Look");
    EXPECT_EQ(Pad("Look"), PadInput::LeftStick);
    // Inputs that do not fit their action are refused and change nothing.
    EXPECT_FALSE(controls::StorePad("Jump", PadInput::LeftStick));
    EXPECT_FALSE(controls::StorePad("Look", PadInput::A));
    EXPECT_FALSE(controls::StoreKey("Look", 'k'));
    EXPECT_FALSE(controls::StoreKey("Jump", KeyCode::kMouse0));
    EXPECT_FALSE(controls::StoreKey("Jump", KeyCode::kF1));
    EXPECT_EQ(Pad("Jump"), PadInput::A);

    // Stored at once: a fresh table read back from the store is the edited one.
    controls::LoadStored();
    EXPECT_EQ(Key("Jump"), 'j');
    EXPECT_EQ(Key("Crouch / slide"), KeyCode::kSpace);
    EXPECT_EQ(Key("Move forward"), 'r');
    EXPECT_EQ(Pad("Move"), PadInput::RightStick);
    EXPECT_EQ(Prefs::GetString(controls::KeyPref("Crouch / slide")), "Space");

    controls::ResetToDefaults();
    EXPECT_EQ(Key("Jump"), KeyCode::kSpace);
    EXPECT_EQ(Pad("Move"), PadInput::LeftStick);
    EXPECT_FALSE(Prefs::HasKey(controls::KeyPref("Jump")));
    controls::LoadStored();
    EXPECT_EQ(Key("Reload"), 'r');
}

// Melee, bash and disarm reach the game as the codes the attack button and keys read, from either device.
TEST_F(ControlBindingsTest, TheFightingActionsEmitTheirCodesFromKeyboardAndPad) {
    struct Case {
        const char* action;
        int code;
        int key;
        PadInput pad;
    };
    const Case cases[] = {{"Melee", KeyCode::kMouse1, KeyCode::kMouse1, PadInput::LeftShoulder},
                          {"Bash", 'v', 'v', PadInput::LeftStickClick},
                          {"Disarm", 'x', 'x', PadInput::RightStickClick}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(InputBindings::CodeForKey(c.key), c.code);
        EXPECT_EQ(InputBindings::CodeForPad(c.pad, KeyCode::kNone), c.code);
        // Rebound to another key, that key emits the action's code.
        ASSERT_TRUE(controls::StoreKey(c.action, 'k'));
        EXPECT_EQ(InputBindings::CodeForKey('k'), c.code);
        controls::ResetToDefaults();
    }
    EXPECT_TRUE(InputBindings::Conflicts().empty());
}

TEST_F(ControlBindingsTest, AStoredBindingNamingNoInputReadsAsTheDefaultWithOneWarning) {
    struct Case {
        std::string key;
        std::string text;
    };
    const Case cases[] = {
        {controls::KeyPref("Jump"), "Hyperspace"},                 // no such key
        {controls::KeyPref("Reload"), "Pad A"},                    // a pad input on the keyboard side
        {controls::PadPref("Fire"), "Space"},                      // a key on the pad side
        {controls::PadPref("Crouch / slide"), "Left stick"},       // a stick on a button action
        {controls::KeyPref("Ability"), std::string("\x1b[2J", 4)}, // control characters
        {controls::PadPref("Pause"), std::string(100000, 'Z')},    // huge
    };
    for (const Case& c : cases) {
        controls::ResetToDefaults();
        Prefs::SetString(c.key, c.text);
        LogCapture log;
        controls::LoadStored();
        int warnings = 0;
        for (const LogLine& line : log.Lines()) {
            if (line.level != LogLevel::Warn) continue;
            ++warnings;
            EXPECT_EQ(line.text.find('\x1b'), std::string::npos);
            EXPECT_LT(line.text.size(), 300u);
        }
        EXPECT_EQ(warnings, 1) << c.key;
        for (const ActionBinding& a : InputBindings::Actions()) {
            EXPECT_EQ(a.key, a.defaultKey) << c.key << " " << a.name;
            EXPECT_EQ(a.pad, a.defaultPad) << c.key << " " << a.name;
        }
    }
}

}  // namespace
}  // namespace vl::testing
