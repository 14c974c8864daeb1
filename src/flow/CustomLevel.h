// One entry of the custom level browser; its buttons choose the level.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace vl {

class CustomLevelManager;

class CustomLevel : public Component {
    VL_COMPONENT(CustomLevel)
public:
    int levelindex = 0;
    Ref<Text> levelname;

    void OnStart() override;
    void SelectLevel();
    void EditLevel();

private:
    CustomLevelManager* Manager();

    Ref<CustomLevelManager> customlevelmanager;
};

}  // namespace vl
