// Any text as an input script: the reader never crashes, and gives either events that obey the
// format or one short line naming the problem.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vl::InputScriptResult result = vl::InputScript::Parse(text);
    if (!result.ok()) {
        // Excerpts keep a message short whatever the text holds, and it stays one line.
        if (result.error.size() > 1024 || !result.script.empty()) std::abort();
        for (const char c : result.error)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();
        return 0;
    }
    int previous = 0;
    for (const vl::InputEvent& e : result.script.events()) {
        if (e.frame < previous) std::abort();
        previous = e.frame;
        if (e.kind == vl::InputEvent::Kind::Key && (e.key < 0 || e.key > vl::InputScript::kMaxKeyCode)) std::abort();
        if (e.kind == vl::InputEvent::Kind::Axis && !(e.value == e.value)) std::abort();
    }
    return 0;
}
