// The real play scene (the Range, with the player, its guns and the shop screen) on a private store,
// run through the engine loop, with the shop's stored state set up in one line per test.
#pragma once

#include <string>

#include "content/Content.h"
#include "content/RangeScene.h"
#include "economy/WeaponInventory.h"
#include "economy/WeaponManager.h"
#include "flow/FlowFixture.h"
#include "platform/core/Scene.h"
#include "platform/input/KeyCode.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiInput.h"
#include "player/combat/NewWeapon.h"
#include "player/combat/SecondaryWeapons.h"

namespace vl::testing {

class ShopTest : public EngineTest {
protected:
    ShopTest() {
        content::RegisterAll(engine);
        Application::SetScreenSize(1280, 720);  // the pointer tests press widgets where a window shows them
        UiInput::Install(engine);                // lays the canvases out and routes the pointer, as the window does
    }

    // Loads the Range with the stored state as it is and runs its first frames.
    WeaponManager& Play() {
        EXPECT_TRUE(engine.LoadNow(content::kRangeSceneIndex));
        Run(2);
        shop_ = Scene::Current().Find<WeaponManager>(true);
        EXPECT_NE(shop_, nullptr);
        return *shop_;
    }
    WeaponManager& shop() const { return *shop_; }

    [[nodiscard]] int PrimaryIndex(const std::string& name) const {
        for (std::size_t i = 0; i < shop_->PrimaryWeapons.size(); ++i)
            if (shop_->PrimaryWeapons[i]->name() == name) return static_cast<int>(i);
        ADD_FAILURE() << "no primary entry " << name;
        return -1;
    }
    [[nodiscard]] int SecondaryIndex(const std::string& name) const {
        for (std::size_t i = 0; i < shop_->SecondaryWeapons.size(); ++i)
            if (shop_->SecondaryWeapons[i]->name() == name) return static_cast<int>(i);
        ADD_FAILURE() << "no secondary entry " << name;
        return -1;
    }
    WeaponInventory& Primary(const std::string& name) const { return *shop_->PrimaryWeapons[PrimaryIndex(name)]; }
    WeaponInventory& SecondaryEntry(const std::string& name) const {
        return *shop_->SecondaryWeapons[SecondaryIndex(name)];
    }
    // The gun of that name in the player's hands.
    Entity& Gun(const std::string& name) const { return *shop_->WeaponsOnHand[PrimaryIndex(name)]; }
    [[nodiscard]] std::string ActiveGuns() const {
        std::string names;
        for (const Ref<Entity>& gun : shop_->WeaponsOnHand)
            if (gun && gun->activeSelf()) names += gun->name() + " ";
        return names;
    }

    // Opens the dialog of a locked entry and presses its buy button.
    void Buy(const std::string& name, bool secondary = false) {
        if (secondary) shop_->ChooseSecondary(SecondaryIndex(name));
        else shop_->ChoosePrimary(PrimaryIndex(name));
        shop_->ConfirmBuyPrimary();
    }

    void Tap(int key) {
        Input::FeedKey(key, true, InputFeed::Scripted);
        Run(1);
        Input::FeedKey(key, false, InputFeed::Scripted);
        Run(1);
    }

private:
    WeaponManager* shop_ = nullptr;
};

}  // namespace vl::testing
