// Any text as the stored graphics record (data.json): the reader never crashes, always gives a
// record with valid values, and a record it reads writes back and reads again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/SaveGame.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vl::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool usable = false;
    const vl::SaveGame record = vl::SaveGame::FromJson(text, "data.json", usable);
    if (!(record.Transparency >= 0.0f && record.Transparency <= 1.0f)) std::abort();
    const std::string written = record.ToJson();
    bool again = false;
    const vl::SaveGame reread = vl::SaveGame::FromJson(written, "data.json", again);
    if (!again || reread.ToJson() != written) std::abort();
    return 0;
}
