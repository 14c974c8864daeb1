/*
 * Turns the argument list into an AppOptions or one error line. ParseAppOptions first loops over
 * the arguments, checking each value on its own, and then judges the combinations, so those checks
 * do not depend on the order the options were given in. The first mistake ends the parse and
 * leaves the options partly filled, so callers must test ok() before using them. Numbers go
 * through from_chars and must use up their whole text. Files are not opened here; paths are passed
 * on as written.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "content/LevelScene.h"
#include "flow/SceneList.h"

namespace vl {
namespace {

// Nothing ties this text to the parser: a new option, default or limit has to be changed here as
// well, such as 0.0166667 for kDefaultFrameTime (1/60).
constexpr std::string_view kUsage =
    "usage: vaultline [--scene NAME|INDEX | --level FILE] [--data-dir DIR] [--input FILE] [--frames N]\n"
    "                 [--screenshot FILE --frames N] [--shots PREFIX --shot-every K] [--window WxH]\n"
    "       vaultline --headless --scene NAME|INDEX|--level FILE --frames N [--dt SECONDS] [--seed S]\n"
    "                 [--input FILE] [--trace EXPR ...] [--data-dir DIR] [--quiet]\n"
    "\n"
    "  --headless          run without a window at full speed with a fixed frame time\n"
    "  --scene NAME|INDEX  the scene to start, by name or build index\n"
    "  --level FILE        play a level file (a custom level or a readable level text); with\n"
    "                      --scene LevelEditor, open it in the editor\n"
    "  --replay FILE       play a saved run (its scene, level, seed and input)\n"
    "  --save-replay FILE  headless: write the run as a saved run at its end\n"
    "  --frames N          frames to run (the window closes after them), or the frame to\n"
    "                      capture (--screenshot)\n"
    "  --dt SECONDS        frame time of a headless run (default 0.0166667)\n"
    "  --seed S            seed of the random generator (default 0)\n"
    "  --input FILE        JSON input script replayed frame by frame\n"
    "  --trace EXPR ...    print one JSON line per frame with these values:\n"
    "                      Entity/Component.field, Entity/Transform.position, Entity.active\n"
    "  --data-dir DIR      folder for stored data (default $XDG_DATA_HOME/vaultline)\n"
    "  --screenshot FILE   render frame N to a PNG and exit\n"
    "  --shots PREFIX      write PREFIX-<frame>.png every K frames (at most 1000)\n"
    "  --shot-every K      the K of --shots\n"
    "  --size WxH          window size in pixels (default 1280x720); --window WxH is the same;\n"
    "                      headless, the screen the interface and pointer positions refer to\n"
    "  --quiet             no log lines on stderr\n"
    "  --help              this text\n";

// The error message for --size spells out 64 and 8192, so it changes together with these limits.
constexpr long long kMinWindowSide = 64;    // pixels
constexpr long long kMaxWindowSide = 8192;  // pixels

// A single dash does not count, so -5 can follow --frames as its value and gets the range message
// rather than the missing-value one.
bool IsOption(std::string_view arg) { return arg.starts_with("--"); }

// Accepts text only when all of it is one number from lo to hi, both included. Empty text, 12x, a
// leading + or blank and a value too big for long long all fail, and out then keeps its old value.
bool ParseInt(std::string_view text, long long lo, long long hi, long long& out) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return false;
    out = value;
    return true;
}

}  // namespace

// Text that is not entirely a number from 0 to INT_MAX counts as a name: 3 gives index 3, while -1
// and 3a give nullopt.
std::optional<int> AppOptions::sceneIndex() const {
    long long index = 0;
    if (scene.empty() || !ParseInt(scene, 0, INT_MAX, index)) return std::nullopt;
    return static_cast<int>(index);
}

std::string_view AppUsage() { return kUsage; }

AppOptionsResult ParseAppOptions(std::span<const std::string> args) {
    AppOptionsResult result;
    AppOptions& o = result.options;
    bool framesGiven = false;
    auto fail = [&](std::string message) {
        result.error = std::move(message) + " (vaultline --help lists the options)";
        return result;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, and only in an argument starting with --. So
        // --data-dir=/tmp/a=b gives the name --data-dir and the value /tmp/a=b, while a bare a=b
        // stays whole.
        if (const std::size_t eq = arg.find('='); IsOption(arg) && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const std::string name(arg);
        // The option's value: after '=', or the next argument unless that is another option.
        std::string_view value;
        // Moves i onto the argument it uses, so the loop does not read that one again as an
        // option. A value that itself starts with -- can only be given after '=', and nothing
        // after '=' counts as no value.
        auto takeValue = [&]() {
            if (inlineValue) {
                value = *inlineValue;
                return !value.empty();
            }
            if (i + 1 >= args.size() || IsOption(args[i + 1])) return false;
            value = args[++i];
            return true;
        };
        // Refuses an attached value, so --quiet=0 is an error instead of switching quiet on.
        auto flag = [&](bool& target) {
            if (inlineValue) return false;
            target = true;
            return true;
        };

        if (name == "--headless") {
            if (!flag(o.headless)) return fail("--headless takes no value");
        } else if (name == "--quiet") {
            if (!flag(o.quiet)) return fail("--quiet takes no value");
        } else if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return fail(name + " takes no value");
        } else if (name == "--scene") {
            if (!takeValue()) return fail("--scene needs a scene name or build index");
            o.scene = value;
        } else if (name == "--size" || name == "--window") {
            if (!takeValue()) return fail(name + " needs a window size WxH");
            // Splits at the first x: 1920x1080 gives 1920 and 1080. In 800x600x2 the second part
            // is 600x2, which ParseInt refuses for its leftover text.
            const std::size_t x = value.find('x');
            long long w = 0;
            long long h = 0;
            if (x == std::string_view::npos || !ParseInt(value.substr(0, x), kMinWindowSide, kMaxWindowSide, w) ||
                !ParseInt(value.substr(x + 1), kMinWindowSide, kMaxWindowSide, h))
                return fail(name + " needs a window size WxH, each side 64 to 8192 pixels, not '" +
                            std::string(value) + "'");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (name == "--save-replay") {
            if (!takeValue()) return fail("--save-replay needs a file name");
            o.saveReplayPath = value;
        } else if (name == "--replay") {
            if (!takeValue()) return fail("--replay needs a saved run");
            o.replayPath = value;
        } else if (name == "--level") {
            if (!takeValue()) return fail("--level needs a level file");
            o.levelPath = value;
        } else if (name == "--frames") {
            long long frames = 0;
            if (!takeValue()) return fail("--frames needs a number of frames");
            if (!ParseInt(value, 0, INT_MAX, frames))
                return fail("--frames needs a whole number of frames from 0 up, not '" + std::string(value) + "'");
            o.frames = static_cast<int>(frames);
            framesGiven = true;
        } else if (name == "--dt") {
            if (!takeValue()) return fail("--dt needs a frame time in seconds");
            float dt = 0.0f;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), dt);
            // from_chars also reads inf and nan. The two comparisons alone would let nan through,
            // since both are false for it, so isfinite is needed.
            if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(dt) || dt <= 0.0f ||
                dt > AppOptions::kLongestFrameTime) {
                return fail("--dt needs a frame time in seconds above 0 and at most 1, not '" + std::string(value) +
                            "'");
            }
            o.dt = dt;
        } else if (name == "--seed") {
            if (!takeValue()) return fail("--seed needs a number");
            std::uint64_t seed = 0;
            // Parsed directly as unsigned because ParseInt ends at the long long range. A minus
            // sign is refused, and 18446744073709551616 is out of range.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size())
                return fail("--seed needs a whole number from 0 to 18446744073709551615, not '" +
                            std::string(value) + "'");
            o.seed = seed;
        } else if (name == "--input") {
            if (!takeValue()) return fail("--input needs a script file");
            o.inputPath = value;
        } else if (name == "--data-dir") {
            if (!takeValue()) return fail("--data-dir needs a folder");
            o.dataDir = value;
        } else if (name == "--screenshot") {
            if (!takeValue()) return fail("--screenshot needs a PNG file name");
            o.screenshotPath = value;
        } else if (name == "--shots") {
            if (!takeValue()) return fail("--shots needs a file name prefix");
            o.shotsPrefix = value;
        } else if (name == "--shot-every") {
            long long every = 0;
            if (!takeValue()) return fail("--shot-every needs a number of frames");
            // Starts at 1 because a stored 0 means no shots.
            if (!ParseInt(value, 1, INT_MAX, every))
                return fail("--shot-every needs a whole number of frames from 1 up, not '" + std::string(value) + "'");
            o.shotEvery = static_cast<int>(every);
        } else if (name == "--trace") {
            // Every following argument up to the next option is one expression.
            const std::size_t before = o.traces.size();
            // Both forms add up: --trace=A.active B.active takes two expressions.
            if (inlineValue) {
                if (inlineValue->empty()) return fail("--trace needs at least one expression");
                o.traces.emplace_back(*inlineValue);
            }
            while (i + 1 < args.size() && !IsOption(args[i + 1])) o.traces.push_back(args[++i]);
            // Compared with the count before this option, so a repeated --trace extends the list
            // but must still bring an expression of its own.
            if (o.traces.size() == before) return fail("--trace needs at least one expression");
        } else if (IsOption(arg)) {
            return fail("unknown option " + name);
        } else {
            return fail("unexpected argument '" + name + "'");
        }
    }

    // Help skips the checks below, so --headless --help succeeds without a scene; mistakes met
    // inside the loop were still reported.
    if (o.help) return result;
    for (std::size_t a = 0; a < o.traces.size(); ++a) {
        if (o.traces[a].empty()) return fail("--trace: an empty expression");
        // Each expression becomes a key in the trace line's JSON object, so a repeat would write
        // the same key twice.
        for (std::size_t b = 0; b < a; ++b)
            if (o.traces[a] == o.traces[b]) return fail("--trace " + o.traces[a] + " is given twice");
    }
    if (!o.replayPath.empty()) {
        // The seed is tested for presence, not value, so even --seed 0 is refused.
        if (!o.scene.empty() || !o.levelPath.empty() || !o.inputPath.empty() || o.seed)
            return fail("--replay starts its own scene, level, seed and input; leave out --scene, --level, --input "
                        "and --seed");
        o.scene = "replay";  // replaced by the saved run's scene once it is read
    }
    if (!o.levelPath.empty()) {
        // The editor opens the file instead of playing it.
        if (!o.scene.empty() && o.scene != scenes::kLevelEditor.name &&
            o.scene != std::to_string(scenes::kLevelEditor.buildIndex))
            return fail("--level plays its own scene; leave out --scene (or give --scene LevelEditor to edit it)");
        // Filled in so that the level satisfies the scene check for --headless below; LevelEditor,
        // given by name or build index, is kept.
        if (o.scene.empty()) o.scene = content::kLevelSceneName;
    }
    if (o.headless) {
        if (o.scene.empty()) return fail("--headless needs --scene NAME|INDEX or --level FILE");
        // Without the option frames would still be -1, and the headless loop would end before its
        // first frame.
        if (!framesGiven) return fail("--headless needs --frames N");
        if (!o.screenshotPath.empty()) return fail("--screenshot needs the window; leave out --headless");
        if (!o.shotsPrefix.empty() || o.shotEvery > 0) return fail("--shots needs the window; leave out --headless");
    } else if (!o.saveReplayPath.empty()) {
        return fail("--save-replay needs --headless; in the window the finish screen saves replays");
    } else {
        if (!o.screenshotPath.empty() && !framesGiven) return fail("--screenshot needs --frames N");
        if (!o.traces.empty()) return fail("--trace needs --headless");
    }
    // Prefix and interval are needed as a pair: this catches a prefix without an interval, the
    // next line the reverse.
    if (!o.shotsPrefix.empty() && o.shotEvery == 0) return fail("--shots needs --shot-every K");
    if (o.shotsPrefix.empty() && o.shotEvery > 0) return fail("--shot-every needs --shots PREFIX");
    return result;
}

}  // namespace vl
