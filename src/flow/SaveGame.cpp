/*
 * Holds one settings record for the process and converts it to and from JSON. Instance loads
 * through FileManager on first access, Save writes the held record and Forget drops it. FromJson
 * starts from a default record and overwrites it member by member, so a bad member costs only
 * itself. A reference from Instance must not be kept across Forget, which destroys the record.
 */
#include "flow/SaveGame.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "flow/FileManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/store/JsonFile.h"

namespace vl {

namespace {

using ordered_json = nlohmann::ordered_json;

constexpr int kMaxDepth = 4;  // nesting levels accepted in the settings file

// The float's shortest decimal form as a double, so 0.3f is written as 0.3 and reads back as 0.3f.
double ShortestDouble(float value) {
    // A plain cast of 0.3f would be written as 0.30000001192092896. The cast stays in out as the
    // fallback if from_chars fails.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = static_cast<double>(value);
    std::from_chars(buffer, result.ptr, out);
    return out;
}

// Like the readers below, leaves out untouched on failure, so the member keeps its default. Only
// the type is checked here: any string is accepted.
bool ReadText(const ordered_json& doc, const char* member, std::string& out) {
    const auto it = doc.find(member);
    if (it == doc.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const ordered_json& doc, const char* member, std::int32_t& out) {
    const auto it = doc.find(member);
    if (it == doc.end()) return false;
    // Tested first because the library counts unsigned numbers as integers too, and one beyond the
    // int64 range would wrap in the signed branch. 3000000000 exceeds 2147483647 and is refused; a
    // fraction such as 1920.5 enters neither branch.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    return false;
}

bool ReadOpacity(const ordered_json& doc, const char* member, float& out) {
    const auto it = doc.find(member);
    if (it == doc.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    // Refused rather than clamped: 1.5 leaves the default opacity in place.
    if (!std::isfinite(v) || v < 0.0 || v > 1.0) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

SaveGame::SaveGame() : NativeWidth(Application::ScreenWidth()), NativeHeight(Application::ScreenHeight()) {}

// A function-local static is built on first use, so the record does not depend on the order in
// which globals of other files are set up.
std::optional<SaveGame>& SaveGame::Held() {
    static std::optional<SaveGame> held;
    return held;
}

SaveGame& SaveGame::Instance() {
    if (!Held()) return Load();
    return *Held();
}

SaveGame& SaveGame::Load() {
    Held() = FileManager<SaveGame>::Load(kFileName);
    return *Held();
}

// With nothing held, Instance loads first, and what it loaded is written back.
bool SaveGame::Save() { return FileManager<SaveGame>::Save(kFileName, Instance()); }

void SaveGame::Forget() { Held().reset(); }

std::string SaveGame::ToJson() const {
    ordered_json doc = ordered_json::object();
    doc["ResolutionSetting"] = ResolutionSetting;
    doc["QualitySetting"] = QualitySetting;
    doc["ImageEffects"] = ImageEffects;
    doc["Transparency"] = ShortestDouble(Transparency);
    doc["NativeWidth"] = NativeWidth;
    doc["NativeHeight"] = NativeHeight;
    // Replacement characters rather than an exception for text that is not UTF-8.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SaveGame SaveGame::FromJson(std::string_view text, const std::string& path) {
    bool usable = true;
    return FromJson(text, path, usable);
}

SaveGame SaveGame::FromJson(std::string_view text, const std::string& path, bool& usable) {
    SaveGame record;
    // A record is one flat object of six members; deep nesting is not ours and never reaches the parser.
    JsonLimits limits;
    limits.maxDepth = kMaxDepth;
    const JsonResult<ordered_json> parsed = JsonFile::Parse<ordered_json>(text, limits);
    const ordered_json& doc = parsed.value;
    // A record with bad members is still usable; only text that fails to parse or is not an object
    // clears this.
    usable = parsed.ok() && doc.is_object();
    if (!usable) {
        Log::Warn("Settings: " + path + " is not a settings record (" +
                  (parsed.ok() ? "not an object" : parsed.error) + "); using defaults");
        return record;
    }
    bool complete = true;
    // &= does not short-circuit, so the later members are read even after one has failed, and one
    // warning covers them all.
    complete &= ReadText(doc, "ResolutionSetting", record.ResolutionSetting);
    complete &= ReadText(doc, "QualitySetting", record.QualitySetting);
    complete &= ReadText(doc, "ImageEffects", record.ImageEffects);
    complete &= ReadOpacity(doc, "Transparency", record.Transparency);
    complete &= ReadInt(doc, "NativeWidth", record.NativeWidth);
    complete &= ReadInt(doc, "NativeHeight", record.NativeHeight);
    if (!complete) Log::Warn("Settings: " + path + " has missing or invalid members; those use defaults");
    return record;
}

}  // namespace vl
