/*
 * Keeps one shared list of caption lines, oldest first. Heard matches a sound to the table, works
 * out its marker from the main camera and appends a line, while Current returns the list for
 * display. Both drop expired lines first, so no timer is needed.
 */
#include "audio/Captions.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"

namespace vl {

namespace {

std::vector<Caption>& Lines() {
    static std::vector<Caption> lines;
    return lines;
}

void DropOld() {
    const float now = Time::UnscaledNow();
    // Unscaled time lets lines expire even while game time is slowed or stopped.
    std::erase_if(Lines(), [now](const Caption& c) { return now - c.shownAt > Captions::kShowSeconds; });
}

// Angles from straight ahead, degrees: within 45 ahead, beyond 135 behind, else a side.
constexpr float kAheadDegrees = 45.0f;
constexpr float kBehindDegrees = 135.0f;

}  // namespace

bool Captions::Enabled() { return Prefs::GetInt(kEnabledKey) == 1; }

void Captions::SetEnabled(bool on) {
    Prefs::SetInt(kEnabledKey, on ? 1 : 0);
    // Current does not check the setting, so lines left here would stay up until they expired.
    if (!on) Clear();
}

const CaptionEntry* Captions::Find(std::string_view sound) {
    for (const CaptionEntry& e : kCaptionTable)
        if (e.sound == sound) return &e;
    return nullptr;
}

std::string Captions::MarkerFor(const Vector3& head, const Vector3& forward, const Vector3& from) {
    // Height is ignored: a sound directly overhead has no heading and gets no marker. Facing +z
    // from the origin, a sound at (5, 0, 0) is at +90 degrees and gives ">".
    const Vector3 to{from.x - head.x, 0.0f, from.z - head.z};
    const Vector3 ahead{forward.x, 0.0f, forward.z};
    if (to.magnitude() < 1e-4f || ahead.magnitude() < 1e-4f) return "";
    const float degrees = Vector3::SignedAngle(ahead, to, Vector3::up());
    if (std::fabs(degrees) <= kAheadDegrees) return "^";
    if (std::fabs(degrees) >= kBehindDegrees) return "v";
    return degrees > 0.0f ? ">" : "<";  // left-handed, y up: positive turns right
}

void Captions::Heard(std::string_view sound, std::optional<Vector3> from) {
    const CaptionEntry* entry = Find(sound);
    if (entry == nullptr || !Enabled()) return;
    std::string marker;
    if (from) {
        const Transform* head = nullptr;
        if (Camera* cam = Camera::Main()) head = &cam->transform();
        if (head != nullptr) marker = MarkerFor(head->position(), head->forward(), *from);
    }
    DropOld();
    auto& lines = Lines();
    std::erase_if(lines, [&](const Caption& c) { return c.text == entry->text; });
    lines.push_back({std::string(entry->text), marker, Time::UnscaledNow()});
    // Each call adds one line, so removing the oldest once keeps the limit.
    if (lines.size() > kMaxLines) lines.erase(lines.begin());
}

const std::vector<Caption>& Captions::Current() {
    DropOld();
    return Lines();
}

void Captions::Clear() { Lines().clear(); }

}  // namespace vl
