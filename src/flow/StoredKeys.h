// Names and formats of the stored preferences every part of the game shares. Keys are always used
// with the type listed here; an absent key reads as 0, 0.0 or empty text.
#pragma once

#include <array>
#include <vector>
#include <string>
#include <string_view>

#include "platform/store/Prefs.h"

namespace vl::keys {

// Integer keys.
inline constexpr std::string_view Money = "Money";
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view IsDay = "IsDay";
inline constexpr std::string_view CurrentVersion = "CurrentVersion";
inline constexpr std::string_view Demo = "Demo";
inline constexpr std::string_view ResetCorridor = "ResetCorridor";
inline constexpr std::string_view KnifeAmmo = "KnifeAmmo";
inline constexpr std::string_view BatAmmo = "BatAmmo";
inline constexpr std::string_view KatanaAmmo = "KatanaAmmo";
inline constexpr std::string_view GrenadeAmmo = "GrenadeAmmo";
inline constexpr std::string_view MolotovAmmo = "MolotovAmmo";
inline constexpr std::string_view ThrowingAxeAmmo = "ThrowingAxeAmmo";
inline constexpr std::string_view RPGAmmo = "RPGAmmo";
inline constexpr std::string_view GrappleAmmo = "GrappleAmmo";
inline constexpr std::string_view DrinkAmmo = "DrinkAmmo";

// Float keys.
inline constexpr std::string_view SensX = "SensX";
inline constexpr std::string_view SensY = "SensY";
inline constexpr std::string_view DayTimer = "DayTimer";
inline constexpr std::string_view PreviousPosX = "PreviousPosX";
inline constexpr std::string_view PreviousPosY = "PreviousPosY";
inline constexpr std::string_view PreviousPosZ = "PreviousPosZ";
inline constexpr std::string_view NativeWidth = "NativeWidth";
inline constexpr std::string_view NativeHeight = "NativeHeight";

// Text keys.
inline constexpr std::string_view PrimaryUnlocked = "PrimaryUnlocked";
inline constexpr std::string_view CurrentPrimary = "CurrentPrimary";
inline constexpr std::string_view SecondaryUnlocked = "SecondaryUnlocked";
inline constexpr std::string_view CurrentSecondary = "CurrentSecondary";
inline constexpr std::string_view HUDLayout = "HUDLayout";
inline constexpr std::string_view DefaultHUD = "DefaultHUD";
inline constexpr std::string_view CustomLevelFilePath = "CustomLevelFilePath";
inline constexpr std::string_view LevelEditorFilePath = "LevelEditorFilePath";
inline constexpr std::string_view Bloom = "Bloom";
inline constexpr std::string_view ResolutionSetting = "ResolutionSetting";
// Sample level files written once each (",Sprint.clv,Yard.clv,"), so one the player deletes stays deleted.
inline constexpr std::string_view SampleLevelsWritten = "SampleLevelsWritten";

// Deleted once by the options screen's maintenance; never written or read.
inline constexpr std::string_view BestTimeCorridor = "BestTimeCorridor";

// Object names of the shop's primary guns, in shop order; each one's ammunition key is AmmoKey(name).
inline constexpr std::array<std::string_view, 14> kPrimaryGuns = {
    "P1", "AR3", "R1", "SMG1", "AR2", "H3", "P2", "SR1", "S1", "SMG2", "HR1", "SMG3", "MG2", "SRP1"};

// What a fresh "PrimaryUnlocked" and "CurrentPrimary" become on the first inventory refresh.
inline constexpr std::string_view kFirstPrimaryUnlocked = ",P1,";
inline constexpr std::string_view kFirstPrimary = "P1";

struct KeyInfo {
    std::string_view name;
    PrefType type = PrefType::None;
};

// Every key the game reads or writes, with its one type (the ammunition keys included).
[[nodiscard]] const std::vector<KeyInfo>& Catalogue();
[[nodiscard]] PrefType TypeOfKey(std::string_view key);  // None for a key outside the catalogue

// A gun's or secondary weapon's ammunition key: its object name followed by "Ammo".
[[nodiscard]] std::string AmmoKey(std::string_view objectName);

// "PrimaryUnlocked": a leading comma, then each owned name followed by a comma (",P1,AR3,").
[[nodiscard]] bool PrimaryListContains(std::string_view list, std::string_view name);
[[nodiscard]] std::string PrimaryListAdd(std::string_view list, std::string_view name);

// "SecondaryUnlocked": names run together in order of purchase ("KnifeRPG"); plain substring test.
[[nodiscard]] bool SecondaryListContains(std::string_view list, std::string_view name);
[[nodiscard]] std::string SecondaryListAdd(std::string_view list, std::string_view name);

// Booleans are stored as 1 and 0.
[[nodiscard]] inline int FromBool(bool value) { return value ? 1 : 0; }

}  // namespace vl::keys
