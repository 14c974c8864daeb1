#include "flow/CamPrefs.h"

#include "flow/Options.h"
#include "flow/SaveGame.h"
#include "flow/StoredKeys.h"
#include "platform/core/Entity.h"
#include "platform/store/Prefs.h"

namespace vl {


void CamPrefs::OnStart() {
    cam = entity().Get<Camera>();
    bloom = entity().Get<Bloom>();
    std::string choice = Prefs::GetString(keys::Bloom);
    // Nothing writes "Bloom"; without it the options screen's bloom choice decides, so the box
    // the player ticks has an effect.
    if (choice.empty()) choice = SaveGame::Instance().ImageEffects;
    if (bloom) {
        if (choice == "Yes") bloom->SetEnabled(true);
        else if (choice == "No") bloom->SetEnabled(false);
    }
    const float width = Prefs::GetFloat(keys::NativeWidth);
    const float height = Prefs::GetFloat(keys::NativeHeight);
    if (cam && height > 0.0f && width > 0.0f) cam->SetAspect(width / height);
    Options::ApplyStep(Prefs::GetString(keys::ResolutionSetting));
}

}  // namespace vl
