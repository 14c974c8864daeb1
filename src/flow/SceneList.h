// Every scene of the game with its build index, listed once: flow code loads scenes through these
// and content registers its builders under them.
#pragma once

namespace vl::scenes {

struct SceneId {
    const char* name;
    int buildIndex;
};

inline constexpr SceneId kMainMenu{"MainMenu", 0};
inline constexpr SceneId kWorld{"World", 1};  // where the menu's Play and the official levels lead
inline constexpr SceneId kCourse{"Course", 2};
inline constexpr SceneId kRange{"Range", 3};  // a firing line and targets for trying every gun
inline constexpr SceneId kArena{"Arena", 4};  // walls and cover with one enemy of each kind alive
inline constexpr SceneId kGeneratedRun{"GeneratedRun", 5};  // a course stacked from track pieces by seed
inline constexpr SceneId kCustomLevelPlay{"CustomLevelPlay", 7};
inline constexpr SceneId kLevelEditor{"LevelEditor", 8};  // builds custom levels; reached from the level browser
inline constexpr SceneId kCityAirDrop{"CityAirDrop", 96};  // a supply run over the open world, for review
inline constexpr SceneId kHelicopters{"Helicopters", 97};  // the helicopters and the crate, for review
inline constexpr SceneId kProjectiles{"Projectiles", 98};  // every projectile and its effect, for review
inline constexpr SceneId kDemo{"Demo", 99};

inline constexpr SceneId kAll[] = {kMainMenu,        kWorld,       kCourse,     kRange,       kArena,      kGeneratedRun,
                                   kCustomLevelPlay, kLevelEditor, kCityAirDrop, kHelicopters, kProjectiles, kDemo};

}  // namespace vl::scenes
