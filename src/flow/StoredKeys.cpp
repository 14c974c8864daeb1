/*
 * Builds the table of stored keys with their types and handles the two text formats for owned
 * weapons. The table is made on first use and then shared, and TypeOfKey searches it. Primary
 * names are kept between commas and matched whole, while secondary names are simply joined
 * together.
 */
#include "flow/StoredKeys.h"

namespace vl::keys {

const std::vector<KeyInfo>& Catalogue() {
    static const std::vector<KeyInfo> catalogue = [] {
        std::vector<KeyInfo> c;
        for (std::string_view k : {Money, Gold, IsDay, CurrentVersion, Demo, ResetCorridor, KnifeAmmo, BatAmmo,
                                   KatanaAmmo, GrenadeAmmo, MolotovAmmo, ThrowingAxeAmmo, RPGAmmo, GrappleAmmo,
                                   DrinkAmmo})
            c.push_back({k, PrefType::Int});
        // The ammunition keys of the primary guns are formed at run time, but their texts are fixed.
        static const std::array<std::string, kPrimaryGuns.size()> gunKeys = [] {
            // KeyInfo keeps only a view of its name, so the joined texts must live in a static
            // array; a temporary string would leave the view dangling.
            std::array<std::string, kPrimaryGuns.size()> out;
            for (size_t i = 0; i < kPrimaryGuns.size(); ++i) out[i] = AmmoKey(kPrimaryGuns[i]);
            return out;
        }();
        for (const std::string& k : gunKeys) c.push_back({k, PrefType::Int});
        for (std::string_view k : {SensX, SensY, DayTimer, PreviousPosX, PreviousPosY, PreviousPosZ, NativeWidth,
                                   NativeHeight})
            c.push_back({k, PrefType::Float});
        for (std::string_view k : {PrimaryUnlocked, CurrentPrimary, SecondaryUnlocked, CurrentSecondary, HUDLayout,
                                   DefaultHUD, CustomLevelFilePath, LevelEditorFilePath, Bloom, ResolutionSetting,
                                   SampleLevelsWritten})
            c.push_back({k, PrefType::String});
        return c;
    }();
    return catalogue;
}

PrefType TypeOfKey(std::string_view key) {
    for (const KeyInfo& k : Catalogue())
        if (k.name == key) return k.type;
    return PrefType::None;
}

std::string AmmoKey(std::string_view objectName) { return std::string(objectName) + "Ammo"; }

bool PrimaryListContains(std::string_view list, std::string_view name) {
    // The commas on both sides make the match a whole name: "P1" is not found in ",SRP1,".
    const std::string needle = "," + std::string(name) + ",";
    return list.find(needle) != std::string_view::npos;
}

std::string PrimaryListAdd(std::string_view list, std::string_view name) {
    // An empty list starts as a single comma, so adding "P1" gives ",P1,".
    std::string out(list.empty() ? std::string_view(",") : list);
    // A list written by hand without its trailing comma would glue two names together.
    if (out.back() != ',') out += ',';
    // A name already owned is not added twice, though a missing trailing comma stays repaired in
    // the result.
    if (PrimaryListContains(out, name)) return out;
    out += name;
    out += ',';
    return out;
}

bool SecondaryListContains(std::string_view list, std::string_view name) {
    // An empty name would be found in any text, so it is ruled out first.
    return !name.empty() && list.find(name) != std::string_view::npos;
}

std::string SecondaryListAdd(std::string_view list, std::string_view name) {
    std::string out(list);
    if (!SecondaryListContains(out, name)) out += name;
    return out;
}

}  // namespace vl::keys
