/*
 * Describes each enemy appearance as a list of colours, scales and glows per body part, and hands
 * it to the BodyLooks registry under a name. An outfit first paints the whole figure, then chained
 * calls override single parts, and Register ends the chain. Parts are addressed by the paths in
 * EnemyBody.h, so those paths and the model's hierarchy have to change together. No entity is
 * touched here: the result is data only.
 */
#include "content/EnemyLooks.h"

#include <string>
#include <vector>

#include "content/EnemyBody.h"
#include "enemies/BodyLooks.h"

namespace vl::content {

namespace {

namespace eb = enemybody;

// Filled by position in braces, so the field order matters: swapping two colours would compile and
// dress the wrong parts. Leaving out the eyes gives near-black ones, as the mercenaries have.
struct Outfit {
    Color top, sleeves, trousers, skin, boots;
    Color eyes{0.08f, 0.08f, 0.08f, 1.0f};
};

class LookBuilder {
public:
    // Gives each visible part listed in EnemyBody.h a colour, 17 entries in all, so later calls
    // change an existing entry instead of adding one.
    LookBuilder(const char* name, const Outfit& o) {
        look_.name = name;
        for (const char* p : {eb::kTorso, eb::kBelly}) Set(p, o.top);
        for (const char* p : {eb::kSleeveL, eb::kSleeveR, eb::kLowerArmL, eb::kLowerArmR}) Set(p, o.sleeves);
        for (const char* p : {eb::kPelvis, eb::kThighPartL, eb::kThighPartR, eb::kShinPartL, eb::kShinPartR})
            Set(p, o.trousers);
        for (const char* p : {eb::kSkull, eb::kHandL, eb::kHandR}) Set(p, o.skin);
        for (const char* p : {eb::kBootL, eb::kBootR}) Set(p, o.boots);
        Set(eb::kEyes, o.eyes);
    }
    LookBuilder& Set(const char* part, const Color& color) {
        Find(part).color = color;
        return *this;
    }
    // Touches the scale alone; the colour painted by the constructor stays.
    LookBuilder& Scale(const char* part, const Vector3& scale) {
        Find(part).scale = scale;
        return *this;
    }
    LookBuilder& Glow(const char* part, float emission) {
        Find(part).emission = emission;
        return *this;
    }
    // Returns nothing, so it has to close the chain.
    void Register() { BodyLooks::Current().Register(look_); }

private:
    // Searches the list and adds an entry on a miss, so a part has one entry and the last value
    // set wins. The reference holds only until the next push_back, so callers write to it at once.
    BodyPartLook& Find(const char* part) {
        for (BodyPartLook& p : look_.parts)
            if (p.part == part) return p;
        look_.parts.push_back({part});
        return look_.parts.back();
    }
    BodyLook look_;
};

const Color kBootBlack{0.1f, 0.09f, 0.08f, 1.0f};
const Color kSkinLight{0.86f, 0.66f, 0.52f, 1.0f};
const Color kSkinTan{0.66f, 0.47f, 0.34f, 1.0f};

// Mercenaries: one colour of uniform top to bottom, told apart by it at a distance.
void RegisterMercenaries() {
    LookBuilder(kPistolMercLook, {{0.36f, 0.4f, 0.22f, 1.0f}, {0.33f, 0.37f, 0.2f, 1.0f}, {0.3f, 0.32f, 0.2f, 1.0f},
                                  kSkinLight, kBootBlack})
        .Register();
    LookBuilder(kRifleMercLook, {{0.16f, 0.2f, 0.32f, 1.0f}, {0.15f, 0.18f, 0.3f, 1.0f}, {0.13f, 0.15f, 0.24f, 1.0f},
                                 kSkinTan, kBootBlack})
        .Register();
    LookBuilder(kShovelMercLook, {{0.55f, 0.3f, 0.14f, 1.0f}, {0.5f, 0.28f, 0.13f, 1.0f}, {0.3f, 0.26f, 0.22f, 1.0f},
                                  kSkinLight, {0.25f, 0.16f, 0.1f, 1.0f}})
        .Set(eb::kHandL, {0.35f, 0.3f, 0.18f, 1.0f})  // work gloves
        .Set(eb::kHandR, {0.35f, 0.3f, 0.18f, 1.0f})
        .Register();
}

// Zombies: grey-green skin, clothes of mismatched faded colours with a sleeve torn off and a bare shin.
void Torn(const char* name, const Color& shirt, const Color& trousers, const Color& skin) {
    // The shirt colour also fills the sleeves slot, which covers upper and lower arms; the calls
    // below then bare the left forearm and the right shin.
    const Outfit o{shirt, shirt, trousers, skin, {0.2f, 0.18f, 0.16f, 1.0f}, {0.75f, 0.7f, 0.2f, 1.0f}};
    LookBuilder(name, o)
        .Set(eb::kLowerArmL, skin)
        .Set(eb::kShinPartR, skin)
        .Set(eb::kBelly, {0.45f, 0.12f, 0.1f, 1.0f})
        .Scale(eb::kSleeveL, {1.0f, 0.6f, 1.0f})  // torn short
        .Register();
}

void RegisterZombies() {
    const Color greenSkin{0.5f, 0.6f, 0.45f, 1.0f};
    const Color greySkin{0.58f, 0.6f, 0.58f, 1.0f};
    Torn(kZombieLooks[0], {0.4f, 0.45f, 0.5f, 1.0f}, {0.25f, 0.22f, 0.2f, 1.0f}, greenSkin);
    Torn(kZombieLooks[1], {0.55f, 0.2f, 0.18f, 1.0f}, {0.3f, 0.3f, 0.35f, 1.0f}, greySkin);
    Torn(kZombieLooks[2], {0.5f, 0.42f, 0.28f, 1.0f}, {0.2f, 0.25f, 0.3f, 1.0f}, greenSkin);

    // The fast ones: thin limbs and a narrow chest, so they read as quick before they move.
    const Vector3 thin{0.75f, 1.0f, 0.75f};
    // The bound matches the two names in kFastZombieLooks; a third would need it raised and the
    // two-way colour choices extended.
    for (int i = 0; i < 2; ++i) {
        const Color skin = i == 0 ? greenSkin : Color{0.72f, 0.74f, 0.68f, 1.0f};
        // Skin fills the sleeves slot as well, so both arms are bare.
        LookBuilder b(kFastZombieLooks[i], {i == 0 ? Color{0.3f, 0.3f, 0.32f, 1.0f} : Color{0.45f, 0.36f, 0.3f, 1.0f},
                                            skin, {0.22f, 0.2f, 0.2f, 1.0f}, skin, {0.2f, 0.18f, 0.16f, 1.0f},
                                            {0.85f, 0.3f, 0.2f, 1.0f}});
        b.Scale(eb::kTorso, {0.8f, 1.0f, 0.75f});
        // Only x and z shrink to 0.75, so the limbs get thinner but keep their length.
        for (const char* p : {eb::kSleeveL, eb::kSleeveR, eb::kLowerArmL, eb::kLowerArmR, eb::kThighPartL,
                              eb::kThighPartR, eb::kShinPartL, eb::kShinPartR})
            b.Scale(p, thin);
        b.Register();
    }

    // The exploding one: a swollen belly bursting out of the shirt, blotched skin and glowing eyes.
    const Color bloated{0.62f, 0.66f, 0.38f, 1.0f};
    // The belly first takes the shirt colour from the outfit. Scale, Set and Glow then write
    // different fields of that same entry, so their order among themselves does not matter.
    LookBuilder(kExplodingZombieLook, {{0.45f, 0.42f, 0.35f, 1.0f}, bloated, {0.3f, 0.28f, 0.24f, 1.0f}, bloated,
                                       {0.2f, 0.18f, 0.16f, 1.0f}, {1.0f, 0.75f, 0.2f, 1.0f}})
        .Scale(eb::kBelly, {1.9f, 1.75f, 2.6f})
        .Set(eb::kBelly, {0.75f, 0.8f, 0.3f, 1.0f})
        .Glow(eb::kBelly, 0.6f)
        .Scale(eb::kTorso, {1.15f, 1.0f, 1.25f})
        .Scale(eb::kSkull, {1.15f, 1.1f, 1.15f})
        .Glow(eb::kEyes, 3.0f)
        .Register();
}

}  // namespace

void RegisterEnemyLooks() {
    RegisterMercenaries();
    RegisterZombies();
}

}  // namespace vl::content
