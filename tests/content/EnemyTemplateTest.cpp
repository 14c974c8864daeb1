// The enemy template and its six kinds as a level meets them: each spawns as its own type with the
// shared hierarchy, tags, weapons and look; a dead one falls as a ragdoll whose joints hold; a bad
// kind file costs one warning and the rest still builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/Content.h"
#include "content/EnemyAnimators.h"
#include "content/EnemyBody.h"
#include "content/EnemyLooks.h"
#include "content/EnemyTemplate.h"
#include "content/PhysicsLayers.h"
#include "enemies/BodyLooks.h"
#include "enemies/BodyMesh.h"
#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "enemies/RaycastDirection.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/templates/TemplateFile.h"
#include "player/movement/DetectObstruction.h"
#include "support/TempFolder.h"
#include "player/combat/CombatFixture.h"

namespace vl::content {
namespace {

namespace eb = enemybody;
// One step of simulated time, a sixtieth of a second, so frame counts below read as seconds times
// 60: Run(150) is 2.5 seconds of play.
constexpr float kFrame = 1.0f / 60.0f;

// The component sits on a child of the spawned root, and that child may be switched off, so the
// search includes inactive objects. The result is dereferenced unchecked: pass only a root that
// has an EnemyAI beneath it.
EnemyAI& Ai(Entity& root) { return *root.GetInChildren<EnemyAI>(true); }

class EnemyTemplateTest : public ::testing::Test {
protected:
    // The order matters. The store is opened on a fresh file before any content can read it, and
    // the physics settings are reset before RegisterAll, so whatever registration sets stays in
    // force for the test.
    EnemyTemplateTest() {
        Prefs::Open(scratch.path() + "/prefs.db");
        Physics::ResetSettings();
        RegisterAll(engine);
        // The box is centred half its one metre thickness below zero, so its top face lies at y =
        // 0 and an enemy spawned at y = 0 has its feet on it.
        Entity& floor = engine.scene().CreateEntity("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.Add<BoxCollider>().size = {60.0f, 1.0f, 60.0f};
    }
    ~EnemyTemplateTest() override { Prefs::Close(); }

    void Run(int frames) { engine.RunFrames(frames, kFrame); }

    // Declared before the engine, so it is destroyed after it. The folder that holds the store
    // file outlives both the Close in the destructor body and the engine's teardown.
    test::TempFolder scratch;
    Engine engine;
};

// Pairs a template's name with a pointer to the member flag it should set, so one loop can read a
// different field of EnemyAI for each kind.
struct Kind {
    const char* name;
    bool EnemyAI::*flag;
};
const Kind kKinds[] = {
    {"PistolEnemy", &EnemyAI::PistolEnemy}, {"RifleEnemy", &EnemyAI::RifleEnemy},
    {"ShovelEnemy", &EnemyAI::MeleeEnemy},  {"Zombie", &EnemyAI::ZombieEnemy},
    {"FastZombie", &EnemyAI::FastZombieEnemy}, {"ExplodingZombie", &EnemyAI::ZombieExplosionEnemy},
};

// Counts over the kKinds table, not over the class: a flag added to EnemyAI goes unnoticed here
// until it has a row in that table.
int FlagsSet(const EnemyAI& ai) {
    int n = 0;
    for (const Kind& k : kKinds) n += ai.*k.flag ? 1 : 0;
    return n;
}

// The named flag being true and the total being one together prove that the other five are false.
// Each enemy is destroyed before the next one spawns, so the kinds do not share the scene.
TEST_F(EnemyTemplateTest, EachKindSetsItsOwnTypeFlagAndNoOther) {
    for (const Kind& kind : kKinds) {
        Entity* root = Spawn(kind.name, {0.0f, 0.0f, 0.0f});
        ASSERT_NE(root, nullptr) << kind.name;
        const EnemyAI& ai = Ai(*root);
        EXPECT_TRUE(ai.*kind.flag) << kind.name;
        EXPECT_EQ(FlagsSet(ai), 1) << kind.name;
        engine.scene().DestroyNow(*root);
    }
}

// Follows the references from the root to its content child and from there to the sensors, rays,
// weapons and object lists. The asserts come before the dereferences that depend on them, so a
// broken link ends the test with a message instead of a crash.
TEST_F(EnemyTemplateTest, TheRootSwitchesTheContentObjectThatCarriesTheEnemy) {
    Entity* root = Spawn(kEnemyTemplateName);
    ASSERT_NE(root, nullptr);
    const CheckEnable* check = root->Get<CheckEnable>();
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->cc);
    EXPECT_EQ(&check->cc->entity(), root);
    EXPECT_TRUE(check->cc->isTrigger);
    EXPECT_EQ(root->tag(), "enemyCheck");

    ASSERT_TRUE(check->prefab);
    Entity& content = *check->prefab;
    // The switched object is a direct child, not the root itself: the root has to stay active to
    // be able to switch its content on again.
    EXPECT_EQ(content.transform().parent(), &root->transform());
    EXPECT_EQ(content.tag(), "enemy");
    const EnemyAI* ai = content.Get<EnemyAI>();
    const EnemyHealth* health = content.Get<EnemyHealth>();
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(health, nullptr);
    ASSERT_NE(content.Get<CapsuleCollider>(), nullptr);
    // Compares addresses, so a second collider or body elsewhere in the hierarchy would not pass
    // for the one on the content object.
    EXPECT_EQ(health->cc.Get(), content.Get<CapsuleCollider>());
    EXPECT_EQ(health->rb.Get(), content.Get<Rigidbody>());
    EXPECT_EQ(health->toDisable.Get(), ai) << "a dead enemy must not act";
    EXPECT_EQ(ai->rb.Get(), content.Get<Rigidbody>());
    EXPECT_TRUE(ai->rb->isKinematic);
    EXPECT_EQ(health->anim.Get(), ai->anim.Get());
    ASSERT_TRUE(ai->anim);
    EXPECT_EQ(ai->meshrend->entity().Get<Animator>(), ai->anim.Get()) << "the looks dress the animated model";

    // Every reference the frame and the handlers follow is set.
    for (const DetectObstruction* sensor : {ai->DetectPlayer.Get(), ai->detectAttack.Get(), ai->detectClose.Get(),
                                            ai->zombie_detectAttack.Get(), ai->zombie_detectClose.Get()}) {
        // All five sensors look for the player's tag and hang below the content object, so they
        // move with the enemy and go inactive along with it.
        ASSERT_NE(sensor, nullptr);
        EXPECT_EQ(sensor->ObjectTagName, "Player");
        EXPECT_TRUE(sensor->entity().transform().IsChildOf(content.transform()));
    }
    EXPECT_FALSE(ai->detectAttack->entity().activeSelf()) << "hit volumes open only during a blow";
    EXPECT_FALSE(ai->zombie_detectAttack->entity().activeSelf());
    ASSERT_TRUE(ai->GroundRay);
    ASSERT_TRUE(ai->ForwardRay);
    // The forward vector has unit length, so a y below -0.99 means the ray points within about 8
    // degrees of straight down; the next check allows the same margin around straight ahead.
    EXPECT_LT(ai->GroundRay->transform().forward().y, -0.99f);
    EXPECT_GT(ai->ForwardRay->transform().forward().z, 0.99f);
    EXPECT_TRUE(ai->spine && ai->muzzle && ai->rifle_muzzle && ai->Pistol && ai->Rifle && ai->zombieHit);
    EXPECT_EQ(ai->zombieIdles.size(), 3u);
    EXPECT_EQ(ai->bullet, kEnemyBulletTemplate);
    EXPECT_EQ(ai->ExplosionGFX, kExplosionTemplate);
    EXPECT_EQ(ai->MoneyPrefab, kMoneyTemplate);
    for (const auto* objects : {&ai->pistol_enemy_objects, &ai->rifle_enemy_objects, &ai->melee_shovel_objects,
                                &ai->zombienormal_objects, &ai->zombieExplosion_objects}) {
        // An empty list would let the loop below pass without checking anything, so it is ruled
        // out first.
        ASSERT_FALSE(objects->empty());
        for (const Ref<Entity>& o : *objects) EXPECT_TRUE(o && o->transform().IsChildOf(content.transform()));
    }
    // Controllers are referred to by name, so a misspelt one would compile; looking each up in the
    // registry brings that out here.
    for (const char* controller : {ai->pistolAnim.c_str(), ai->rifleAnim.c_str(), ai->meleeAnimator.c_str(),
                                   ai->ZombieNormalAnimator.c_str()})
        EXPECT_NE(AnimatorControllers::Current().Find(controller), nullptr) << controller;
}

// Checks the ragdoll while the enemy is alive. Until death the bones must be kinematic so that the
// animation, not gravity, places them, while their solid colliders are there for shots to hit.
TEST_F(EnemyTemplateTest, RagdollBonesAreKinematicTaggedAndPushedByBlastsThroughTheirCores) {
    Entity* root = Spawn(kEnemyTemplateName);
    const EnemyHealth& health = *root->GetInChildren<EnemyHealth>(true);
    // The exact count must hold before the loop, which uses the first entry as the root of the
    // joint chain.
    ASSERT_EQ(health.colliders.size(), 11u);
    int heads = 0;
    for (const Ref<Rigidbody>& bone : health.colliders) {
        ASSERT_TRUE(bone);
        Entity& e = bone->entity();
        EXPECT_TRUE(bone->isKinematic) << e.name();
        EXPECT_EQ(e.layer(), kEnemyRagdollLayer) << e.name();
        // Each bone carries either the bone tag or the head tag. Counting the heads makes sure
        // exactly one of the eleven has the head tag, the part where a shot counts double.
        heads += e.CompareTag(eb::kHeadTag) ? 1 : 0;
        EXPECT_TRUE(e.CompareTag(eb::kBoneTag) || e.CompareTag(eb::kHeadTag)) << e.name();
        const Collider* hit = e.Get<Collider>();
        ASSERT_NE(hit, nullptr) << e.name();
        EXPECT_FALSE(hit->isTrigger);
        const Transform* blast = e.transform().Find("Blast");
        ASSERT_NE(blast, nullptr) << e.name();
        EXPECT_EQ(blast->entity().tag(), eb::kBlastTag);
        ASSERT_NE(blast->entity().Get<SphereCollider>(), nullptr);
        // The blast's core moves the bone's own body, not the enemy's.
        Physics::SyncTransforms();
        // A collider without a body of its own belongs to the nearest body above it. If the bone
        // had none, the search would go on up to the enemy's main body and a blast would push that
        // instead.
        EXPECT_EQ(blast->entity().Get<SphereCollider>()->attachedRigidbody(), bone.Get()) << e.name();
        // The first bone is the root of the skeleton and has no parent bone to hang from; the
        // other ten each need a joint, or they would drop off when the bones go dynamic.
        if (&e != &health.colliders[0]->entity()) {
            EXPECT_NE(e.Get<Joint>(), nullptr) << e.name() << " is joined to its parent bone";
        }
    }
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(root->GetInChildren<EnemyAI>(true)->spine->name(), "Spine");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kEnemyLayer, kEnemyRagdollLayer))
        << "the bones ride inside the capsule without pushing it";
}


// Reads the colour now on the torso renderer, which is a direct child of the object carrying the
// body mesh, so it reflects the look applied last.
Color TorsoColor(Entity& root) {
    return Ai(root).meshrend->entity().transform().Find(eb::kTorso)->entity().Get<MeshRenderer>()->color();
}

// Finds the entry a look holds for one body part. The look itself must be registered, since the
// lookup is dereferenced unchecked; a part the look does not mention yields a default entry.
const BodyPartLook& PartOf(const char* look, const char* part) {
    for (const BodyPartLook& p : BodyLooks::Current().Find(look)->parts)
        if (p.part == part) return p;
    // Static because the function returns a reference, which would dangle if it pointed to an
    // ordinary local.
    static const BodyPartLook none;
    return none;
}

// The look is put on when the enemy starts, not when it is spawned, hence the one frame before
// reading it. Kinds with several looks may wear any from their list, so the test checks membership
// and then compares the torso with whichever look was picked.
TEST_F(EnemyTemplateTest, EachKindWearsItsOwnLookOnceItStarts) {
    struct Case {
        const char* kind;
        std::set<std::string> looks;
    };
    const Case cases[] = {
        {"PistolEnemy", {kPistolMercLook}},
        {"RifleEnemy", {kRifleMercLook}},
        {"ShovelEnemy", {kShovelMercLook}},
        {"Zombie", {std::begin(kZombieLooks), std::end(kZombieLooks)}},
        {"FastZombie", {std::begin(kFastZombieLooks), std::end(kFastZombieLooks)}},
        {"ExplodingZombie", {kExplodingZombieLook}},
    };
    std::set<std::string> torsoColours;
    // The step is added before use, so the six enemies stand at x = -7, -4, -1, 2, 5 and 8: three
    // metres apart and well inside the floor's 30 metres to each side.
    float x = -10.0f;
    for (const Case& c : cases) {
        Entity* root = Spawn(c.kind, {x += 3.0f, 0.0f, 0.0f});
        Run(1);
        const BodyMesh& body = *Ai(*root).meshrend;
        EXPECT_TRUE(c.looks.contains(body.mesh)) << c.kind << " wears " << body.mesh;
        const Color torso = TorsoColor(*root);
        EXPECT_EQ(torso, PartOf(body.mesh.c_str(), eb::kTorso).color) << c.kind;
        // The three channels are joined as text to give the colour a key that a set can order;
        // equal colours give equal keys.
        torsoColours.insert(std::to_string(torso.r) + std::to_string(torso.g) + std::to_string(torso.b));
    }
    // Six kinds need at least five different torso colours, so a single pair may share one.
    EXPECT_GE(torsoColours.size(), 5u) << "the kinds are told apart by their clothes";
}

// Puts one look straight on top of another to show that each starts from the built proportions. If
// shapes were multiplied onto the current scale, the belly would stay swollen under the lean look.
TEST_F(EnemyTemplateTest, TheSwollenAndTheLeanLooksReshapeTheBody) {
    Entity* root = Spawn(kEnemyTemplateName);
    BodyMesh& body = *Ai(*root).meshrend;
    Transform& belly = *body.transform().Find(eb::kBelly);
    Transform& torso = *body.transform().Find(eb::kTorso);
    // Copies taken before any look is set; the references above follow the live transforms and
    // would show the changed scale later.
    const Vector3 builtBelly = belly.localScale();
    const Vector3 builtTorso = torso.localScale();
    body.SetMesh(kExplodingZombieLook);
    // Measured against the torso's built depth, not the belly's own, because the belly has to
    // stick out of the torso to be seen at all.
    EXPECT_GT(belly.localScale().z, builtTorso.z * 1.5f) << "the belly bursts out of the torso";
    EXPECT_GT(body.transform().Find(eb::kEyes)->entity().Get<MeshRenderer>()->drawnMaterial().emission(), 1.0f)
        << "glowing eyes";
    body.SetMesh(kFastZombieLooks[0]);
    EXPECT_EQ(belly.localScale(), builtBelly) << "a new look undoes the last one's shapes";
    EXPECT_LT(torso.localScale().x, builtTorso.x);
    body.SetMesh("");
    EXPECT_EQ(torso.localScale(), builtTorso);
}

TEST_F(EnemyTemplateTest, EveryLookFitsTheModelAndAnUnknownOneKeepsTheCurrentLook) {
    Entity* root = Spawn(kEnemyTemplateName);
    BodyMesh& body = *Ai(*root).meshrend;
    LogCapture log;
    // The single looks are listed by hand and the two arrays appended, so a look added to either
    // array is covered without a change here, while a new single look must be added.
    std::vector<const char*> all = {kPistolMercLook, kRifleMercLook, kShovelMercLook, kExplodingZombieLook};
    all.insert(all.end(), std::begin(kZombieLooks), std::end(kZombieLooks));
    all.insert(all.end(), std::begin(kFastZombieLooks), std::end(kFastZombieLooks));
    for (const char* look : all) {
        body.SetMesh(look);
        EXPECT_EQ(body.mesh, look);
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    const Color before = TorsoColor(*root);
    body.SetMesh("NoSuchLook");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("\"NoSuchLook\""));
    // The loop left the last look in the list on the body, and the refused name must leave both
    // the stored name and the colours as they were.
    EXPECT_EQ(body.mesh, all.back());
    EXPECT_EQ(TorsoColor(*root), before);
}

// The files fail at different moments: a value of the wrong type and an unknown base are found at
// registration, a look that does not exist only when the enemy starts. The log is therefore
// checked in two stages.
TEST_F(EnemyTemplateTest, ABadKindFileCostsOneWarningAndTheRestIsBuilt) {
    LogCapture log;
    const int registered = TemplateFiles::Register(
        engine.templates(),
        {{"BadHp", "BadHp.json", R"({"base": "Enemy", "components": {"Content/EnemyAI":
              {"ZombieEnemy": true, "ZombieNormalHP": "lots"}}})"},
         {"BadLook", "BadLook.json", R"({"base": "Enemy", "components": {"Content/EnemyAI": {"PistolEnemy": true},
              "Content/Model/BodyMesh": {"mesh": "MercPurple"}}})"},
         {"NoBase", "NoBase.json", R"({"base": "Enemyy", "components": {}})"}});
    // BadHp and BadLook count as registered in spite of their errors; only NoBase is turned away,
    // since without its base there is nothing to build on.
    EXPECT_EQ(registered, 2);
    EXPECT_FALSE(Templates::Exists("NoBase"));
    ASSERT_EQ(log.Lines().size(), 2u);  // the bad value and the unknown base, each once
    EXPECT_TRUE(log.ContainsSubstring("ZombieNormalHP"));
    // Cleared so that the later count of one covers the spawning and the first frame alone.
    log.Clear();

    Entity* zombie = Spawn("BadHp", {-2.0f, 0.0f, 0.0f});
    Entity* merc = Spawn("BadLook", {2.0f, 0.0f, 0.0f});
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(merc, nullptr);
    EXPECT_TRUE(Ai(*zombie).ZombieEnemy) << "the good field is still set";
    // The refused text leaves the field at the value inherited from the base, so it is compared
    // with a freshly spawned base enemy instead of a number that tuning could change.
    EXPECT_EQ(Ai(*zombie).ZombieNormalHP, Ai(*Spawn(kEnemyTemplateName)).ZombieNormalHP);
    // Taken before the first frame, while the unknown look has not been tried yet.
    const Color built = TorsoColor(*merc);
    Run(1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("\"MercPurple\""));
    EXPECT_EQ(TorsoColor(*merc), built) << "the model stays as built";
    EXPECT_TRUE(Ai(*merc).PistolEnemy);
}

// The model as each controller poses it: the float "Action" walks its states, one-shots come back.
TEST_F(EnemyTemplateTest, ActionMovesEachControllerThroughItsStatesAndOneShotsReturn) {
    // The middle state is expected at Action 1 and the moving state at Action 2; Action 0 is
    // "Idle" for all four controllers.
    struct Case {
        const char* controller;
        const char* middle;
        const char* moving;
        bool raisesWeapon;
    };
    const Case cases[] = {{kPistolAnimName, "Aim", "Strafe", true},
                          {kRifleAnimName, "Aim", "Strafe", true},
                          {kMeleeAnimName, "Stand", "Walk", false},
                          {kZombieAnimName, "Stand", "Walk", false}};
    for (const Case& c : cases) {
        Entity* root = Spawn(kEnemyTemplateName);
        // With the AI off, the test alone drives the animator; otherwise the enemy's own logic
        // could change the parameter or the state between frames.
        Ai(*root).SetEnabled(false);
        Animator& anim = *Ai(*root).anim;
        ASSERT_TRUE(anim.SetController(c.controller));
        Transform& mount = *anim.transform().Find(eb::kWeaponMount);
        Transform& thigh = *anim.transform().Find(eb::kThighL);
        // The damped setter moves the parameter only part of the way on each call, so it has to be
        // called every frame. Sixty frames make one second, five times the 0.2 second damping,
        // which brings the value close to its target.
        const auto settle = [&](float action) {
            for (int i = 0; i < 60; ++i) {
                anim.SetFloat("Action", action, 0.2f, kFrame);
                Run(1);
            }
        };
        settle(0.0f);
        EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Idle")) << c.controller;
        settle(1.0f);
        EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName(c.middle)) << c.controller;
        if (c.raisesWeapon) {
            // A forward z above 0.8 allows about 37 degrees off straight ahead, room for the sway
            // of the pose.
            EXPECT_GT(mount.forward().z, 0.8f) << c.controller << ": the weapon points ahead";
        }
        // The standing pose is the reference for the leg check, so it must be read before the next
        // settle starts the walk.
        const Quaternion still = thigh.localRotation();
        settle(2.0f);
        EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName(c.moving)) << c.controller;
        bool legsMove = false;
        // Looks at every frame for up to 40, two thirds of a second, since a swinging leg passes
        // close to its standing angle and a single sample could catch it there.
        for (int i = 0; i < 40 && !legsMove; ++i) {
            Run(1);
            legsMove = Quaternion::Angle(thigh.localRotation(), still) > 8.0f;
        }
        EXPECT_TRUE(legsMove) << c.controller << ": the legs step";
        for (const char* oneShot : {"reload", "hitreaction", "Attack", "Dodge"}) {
            anim.Play(oneShot, 0, 0.01f);
            Run(1);
            EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName(oneShot)) << c.controller << " " << oneShot;
            // The wait of 2.5 seconds must outlast the longest one-shot; a longer clip would need
            // more frames here.
            Run(150);
            EXPECT_FALSE(anim.GetCurrentStateInfo(0).IsName(oneShot)) << c.controller << " " << oneShot;
        }
        engine.scene().DestroyNow(*root);
    }
}

// A killed enemy falls as one body: the bones go dynamic, the figure drops and its joints keep the
// limbs where they belong.
TEST_F(EnemyTemplateTest, ADeadEnemyFallsAsARagdollWhoseJointsHold) {
    // A few frames of life first, so that the distances below are measured on the animated pose
    // and not on the model as built.
    Entity* root = Spawn("Zombie", {0.0f, 0.0f, 0.0f});
    Run(5);
    EnemyHealth& health = *root->GetInChildren<EnemyHealth>(true);
    Entity& model = Ai(*root).meshrend->entity();
    Transform& head = *model.transform().Find(eb::kHead);
    Transform& chest = *model.transform().Find(eb::kChest);
    Transform& shin = *model.transform().Find(eb::kShinL);
    Transform& thigh = *model.transform().Find(eb::kThighL);
    // Neck and knee lengths from the living pose are the yardstick: after the fall they may differ
    // by at most 8 centimetres, so a joint that stretches or lets go shows up.
    const float neck = Vector3::Distance(head.position(), chest.position());
    const float knee = Vector3::Distance(shin.position(), thigh.position());
    const float headHeight = head.position().y;
    // A push, as a shot gives, so it falls over rather than folding in place.
    health.Die();
    Run(1);
    // The push comes one frame after Die, when the bones should be dynamic, because a velocity
    // means nothing to a kinematic body. All bones get the same 2 m/s, so the push itself puts no
    // strain on the joints.
    for (const Ref<Rigidbody>& bone : health.colliders) bone->SetVelocity({0.0f, 0.0f, 2.0f});
    Run(150);
    EXPECT_LT(head.position().y, headHeight - 1.0f) << "the body is down";
    EXPECT_GT(head.position().y, 0.0f) << "on the floor, not through it";
    EXPECT_NEAR(Vector3::Distance(head.position(), chest.position()), neck, 0.08f);
    EXPECT_NEAR(Vector3::Distance(shin.position(), thigh.position()), knee, 0.08f);
    for (const Ref<Rigidbody>& bone : health.colliders) {
        EXPECT_FALSE(bone->isKinematic);
        EXPECT_LT(bone->velocity().magnitude(), 0.5f) << bone->name() << " comes to rest";
        // The root bone has no joint, so the check covers only the bones that do.
        if (const Joint* j = bone->entity().Get<Joint>()) {
            EXPECT_TRUE(j->IsConnected()) << bone->name();
        }
    }
}

}  // namespace
}  // namespace vl::content

namespace vl::testing {
namespace {

// The player's gun meets the bones: a body shot takes the gun's damage, a head shot twice it.
class EnemyUnderFire : public CombatTest {
protected:
    // Damage one shot of the test gun deals to an enemy standing 6 m ahead, the shot passing
    // `aimHeight` m above its feet.
    float ShotDamage(float aimHeight) {
        // Registered ahead of the spawn below, which looks the template up by name.
        content::RegisterEnemyTemplate(engine);
        SpawnArmed();
        const Vector3 eye = player->GetInChildren<Camera>(true)->transform().position();
        // The shot flies level from the eye, so the enemy's feet go aimHeight below the eye. With
        // an eye at 1.6 m and an aim of 1.25 m they stand at 0.35 m, and the shot passes 1.25 m
        // above them. The half turn makes the enemy face the player.
        Entity* root = Spawn(content::kEnemyTemplateName, {eye.x, eye.y - aimHeight, eye.z + 6.0f},
                             Quaternion::Euler(0.0f, 180.0f, 0.0f));
        // Keeps the enemy where it was put, so that the chosen height decides which bone is hit.
        root->GetInChildren<EnemyAI>(true)->SetEnabled(false);
        EnemyHealth& health = *root->GetInChildren<EnemyHealth>(true);
        Run(12);  // past the health's half-health reference
        const float before = health.Health;
        Tap(kFire);
        // Health is read as soon as the tap returns, so the shot has to land within the frames
        // that Tap runs.
        return before - health.Health;
    }
};

// At 1.25 m the shot meets the trunk and costs the gun's plain 50.
TEST_F(EnemyUnderFire, ABodyShotTakesTheGunsDamage) { EXPECT_FLOAT_EQ(ShotDamage(1.25f), 50.0f); }

// At 1.72 m it meets the head bone, and 2 x 50 gives 100. Moving the head in the model would mean
// a new height here.
TEST_F(EnemyUnderFire, AHeadShotTakesTwice) { EXPECT_FLOAT_EQ(ShotDamage(1.72f), 100.0f); }

}  // namespace
}  // namespace vl::testing
