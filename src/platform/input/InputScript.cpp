/*
 * Turns JSON text into input events sorted by frame and finds the events of one frame. LoadFile
 * reads the file under the size limit and hands the text to Parse, which checks the top level,
 * then the optional replay block, then runs ReadEvent on each array element. ReadEvent picks the
 * kind from the member names and reads the values through an EventReader, which keeps the first
 * error. One bad event ends the parse with an empty event list. EventsAt relies on the final sort,
 * so code that changes events_ has to keep the frame order.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/store/JsonFile.h"

namespace vl {
namespace {

using Json = nlohmann::json;

std::string TypeName(const Json& j) { return j.type_name(); }

// Typed, range-checked access to the members of one event. The readers return false once they have
// recorded an error, so calls can be chained with && and stop at the first failure. A rejected
// value leaves out untouched, except that Position may already have set x when y fails.
class EventReader {
public:
    EventReader(const Json& object, std::size_t index) : object_(object), index_(index) {}

    [[nodiscard]] const std::string& error() const { return error_; }

    // Returns false so that a reader can end with "return Fail(...)". A later message never
    // replaces the first one.
    bool Fail(const std::string& message) {
        if (error_.empty()) error_ = "event " + std::to_string(index_) + ": " + message;
        return false;
    }

    bool Has(const char* member) const { return object_.contains(member); }

    bool Int(const char* member, int lo, int hi, int& out) {
        const auto it = object_.find(member);
        if (it == object_.end()) return Fail(std::string("missing \"") + member + "\"");
        if (!it->is_number_integer())
            return Fail(std::string("\"") + member + "\" must be a whole number, not " + Describe(*it));
        // The range is checked at 64 bits, before narrowing: 4294967296 would otherwise turn into
        // 0 as an int and pass. The parser stores non-negative literals as unsigned, so the signed
        // branch sees the negative ones, and -1 fails against a lo of 0.
        if (it->is_number_unsigned() ? it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                                     : it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi) {
            return Fail(std::string("\"") + member + "\" is " + JsonFile::Excerpt(*it) + ", outside " + std::to_string(lo) +
                        ".." + std::to_string(hi));
        }
        out = it->get<int>();
        return true;
    }

    bool Float(const Json& j, const std::string& what, float& out) {
        if (!j.is_number()) return Fail(what + " must be a number, not " + Describe(j));
        const double d = j.get<double>();
        const auto f = static_cast<float>(d);
        // Both widths are tested because 1e39 is finite as a double but overflows a float.
        if (!std::isfinite(d) || !std::isfinite(f)) return Fail(what + " is not a finite number");
        out = f;
        return true;
    }

    bool Float(const char* member, float& out) {
        const auto it = object_.find(member);
        if (it == object_.end()) return Fail(std::string("missing \"") + member + "\"");
        return Float(*it, std::string("\"") + member + "\"", out);
    }

    bool Bool(const char* member, bool& out) {
        const auto it = object_.find(member);
        if (it == object_.end()) return Fail(std::string("missing \"") + member + "\"");
        if (!it->is_boolean()) return Fail(std::string("\"") + member + "\" must be true or false, not " + Describe(*it));
        out = it->get<bool>();
        return true;
    }

    // The member has to exist, since at() throws when it is missing. ReadEvent only asks for the
    // member that decided the event's kind, which Has has already found.
    bool Name(const char* member, std::string& out) {
        const auto& j = object_.at(member);
        if (!j.is_string() || j.get_ref<const std::string&>().empty())
            return Fail(std::string("\"") + member + "\" must be a non-empty name, not " + Describe(j));
        out = j.get<std::string>();
        return true;
    }

    bool Position(const char* member, Vector2& out) {
        const auto it = object_.find(member);
        if (it == object_.end()) return Fail(std::string("missing \"") + member + "\"");
        if (!it->is_array() || it->size() != 2)
            return Fail(std::string("\"") + member + "\" must be [x, y] in pixels, not " + JsonFile::Excerpt(*it));
        const std::string what = std::string("\"") + member + "\"";
        // The coordinates are read in order, so a bad x is reported and y is not looked at. The
        // message names the coordinate, as in "pointer" x must be a number.
        return Float((*it)[0], what + " x", out.x) && Float((*it)[1], what + " y", out.y);
    }

    // Refuses members the event kind does not take.
    bool OnlyMembers(std::initializer_list<const char*> allowed) {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&](const char* name) { return it.key() == name; });
            if (!known) return Fail("unexpected member " + Log::Quote(it.key()));
        }
        return true;
    }

    static std::string Describe(const Json& j) { return JsonFile::Describe(j); }

private:
    // Held by reference, so the parsed document has to outlive the reader.
    const Json& object_;
    std::size_t index_;
    std::string error_;
};

// Matches the exact lower-case spelling; "Began" is refused and leaves out as it was.
bool ParsePhase(const std::string& text, InputEvent::Phase& out) {
    static constexpr std::pair<const char*, InputEvent::Phase> kPhases[] = {
        {"began", InputEvent::Phase::Began},     {"moved", InputEvent::Phase::Moved},
        {"stationary", InputEvent::Phase::Stationary}, {"ended", InputEvent::Phase::Ended},
        {"cancelled", InputEvent::Phase::Cancelled},
    };
    for (const auto& [name, phase] : kPhases) {
        if (text == name) {
            out = phase;
            return true;
        }
    }
    return false;
}

// Fills event from one array element, or returns false with error set. Fields that the kind does
// not use keep their defaults.
bool ReadEvent(const Json& j, std::size_t index, InputEvent& event, std::string& error) {
    if (!j.is_object()) {
        error = "event " + std::to_string(index) + ": must be an object, not " + EventReader::Describe(j);
        return false;
    }
    EventReader r(j, index);
    static constexpr const char* kKinds[] = {"axis", "key", "button", "pointer", "touch", "wheel", "text"};
    const char* kind = nullptr;
    // The scan runs through the whole list even after a match, to catch a second kind. {"frame":
    // 3, "key": 32, "button": "Fire1"} stops at "button" with kind already "key" and is refused as
    // ambiguous.
    for (const char* k : kKinds) {
        if (!r.Has(k)) continue;
        if (kind != nullptr) {
            r.Fail(std::string("has both \"") + kind + "\" and \"" + k + "\"; one kind per event");
            error = r.error();
            return false;
        }
        kind = k;
    }

    // The frame is checked first, and every branch below requires ok, so a bad frame skips them
    // all. A null kind is handled by the first branch, which keeps it away from the strcmp calls.
    bool ok = r.Int("frame", 0, INT_MAX, event.frame);
    if (ok && kind == nullptr) {
        ok = r.Fail("unknown event kind; expected one of \"axis\", \"key\", \"button\", \"pointer\", \"touch\", \"wheel\", \"text\"");
    } else if (ok && std::strcmp(kind, "axis") == 0) {
        event.kind = InputEvent::Kind::Axis;
        // OnlyMembers runs before the values are read, so {"frame": 0, "axis": "Horizontal",
        // "vaule": 1} is reported as an unexpected "vaule" and not as a missing "value". The other
        // kinds use the same order.
        ok = r.OnlyMembers({"frame", "axis", "value"}) && r.Name("axis", event.name) && r.Float("value", event.value);
    } else if (ok && std::strcmp(kind, "key") == 0) {
        event.kind = InputEvent::Kind::Key;
        ok = r.OnlyMembers({"frame", "key", "down"}) && r.Int("key", 0, InputScript::kMaxKeyCode, event.key) &&
             r.Bool("down", event.down);
    } else if (ok && std::strcmp(kind, "button") == 0) {
        event.kind = InputEvent::Kind::Button;
        ok = r.OnlyMembers({"frame", "button", "down"}) && r.Name("button", event.name) && r.Bool("down", event.down);
    } else if (ok && std::strcmp(kind, "wheel") == 0) {
        event.kind = InputEvent::Kind::Wheel;
        ok = r.OnlyMembers({"frame", "wheel"}) && r.Float("wheel", event.value);
    } else if (ok && std::strcmp(kind, "text") == 0) {
        event.kind = InputEvent::Kind::Text;
        ok = r.OnlyMembers({"frame", "text"}) && r.Name("text", event.name);
    } else if (ok && std::strcmp(kind, "pointer") == 0) {
        event.kind = InputEvent::Kind::Pointer;
        ok = r.OnlyMembers({"frame", "pointer", "down"}) && r.Position("pointer", event.position);
        // Records whether the script mentioned the button at all, since down == false alone could
        // mean either "release" or "not given".
        event.hasDown = r.Has("down");
        if (ok && event.hasDown) ok = r.Bool("down", event.down);
    } else if (ok) {
        event.kind = InputEvent::Kind::Touch;
        ok = r.OnlyMembers({"frame", "touch", "position", "phase"}) && r.Int("touch", 0, INT_MAX, event.touchId) &&
             r.Position("position", event.position);
        if (ok) {
            const auto it = j.find("phase");
            if (it == j.end()) {
                ok = r.Fail("missing \"phase\"");
            } else if (!it->is_string() || !ParsePhase(it->get<std::string>(), event.phase)) {
                ok = r.Fail("\"phase\" is " + JsonFile::Excerpt(*it) + "; expected began, moved, stationary, ended or cancelled");
            }
        }
    }
    if (!ok) error = r.error();
    return ok;
}

}  // namespace

InputScriptResult InputScript::Parse(std::string_view text) {
    InputScriptResult result;
    JsonResult<Json> document = JsonFile::Parse(text, kLimits);
    if (!document.ok()) {
        result.error = std::move(document.error);
        return result;
    }
    const Json& root = document.value;
    if (!root.is_object()) {
        result.error = "the script must be an object {\"events\": [...]}, not " + TypeName(root);
        return result;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "events" && it.key() != "replay") {
            result.error =
                "unexpected member " + Log::Quote(it.key()) + " at the top; only \"events\" and \"replay\" are read";
            return result;
        }
    }
    if (const auto replay = root.find("replay"); replay != root.end()) {
        // Reads one text member of the replay block. A missing optional member is accepted and
        // leaves out empty, but a member that is present with another type fails even when it is
        // optional.
        const auto text = [&](const char* member, bool required, std::string& out) {
            const auto it = replay->find(member);
            if (it == replay->end()) return !required;
            if (!it->is_string()) return false;
            out = it->get<std::string>();
            return true;
        };
        ReplayInfo info;
        // end() stands in for the seed when "replay" is not an object, and the condition below
        // tests for that before anything else is read.
        const auto seed = replay->is_object() ? replay->find("seed") : replay->end();
        // The seed has to be stored as unsigned, which refuses -1 as well as 1.0 and still takes
        // the full 64-bit range.
        if (!replay->is_object() || !text("version", true, info.version) || !text("scene", true, info.scene) ||
            !text("level", false, info.level) || seed == replay->end() || !seed->is_number_unsigned()) {
            result.error = "\"replay\" must be {\"version\": text, \"scene\": text, \"seed\": whole number}, not " +
                           JsonFile::Excerpt(*replay);
            return result;
        }
        info.seed = seed->get<std::uint64_t>();
        result.script.replay_ = std::move(info);
    }
    const auto events = root.find("events");
    if (events == root.end() || !events->is_array()) {
        result.error = "\"events\" must be an array of events";
        return result;
    }
    std::vector<InputEvent>& out = result.script.events_;
    out.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i) {
        InputEvent event;
        if (!ReadEvent((*events)[i], i, event, result.error)) {
            // Events read before the bad one are dropped, so a failed parse never yields half a
            // script. The replay block may already be set at this point, so callers should go by
            // ok().
            out.clear();
            return result;
        }
        out.push_back(std::move(event));
    }
    // Has to be stable: events listed for frames 10, 5, 10 become 5, 10, 10 with the two at 10
    // still in file order, so a press and a release in one frame are not swapped.
    std::stable_sort(out.begin(), out.end(), [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return result;
}

InputScriptResult InputScript::LoadFile(const std::string& path) {
    TextResult text = JsonFile::ReadText(path, kLimits.maxBytes);
    if (!text.ok()) {
        InputScriptResult result;
        result.error = std::move(text.error);
        return result;
    }
    InputScriptResult result = Parse(text.text);
    if (!result.ok()) result.error = path + ": " + result.error;
    return result;
}

// Binary search for the first event of the frame, then a walk to the end of its run. With events
// at frames 0, 5, 5, 9, frame 5 gives the middle two; frame 7 stops at the 9 and gives an empty
// span. The span points into events_, so it is valid only while the script lives unchanged.
std::span<const InputEvent> InputScript::EventsAt(int frame) const {
    const auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                                     [](const InputEvent& e, int f) { return e.frame < f; });
    auto hi = lo;
    while (hi != events_.end() && hi->frame == frame) ++hi;
    return {lo, hi};
}

}  // namespace vl
