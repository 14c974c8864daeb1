#include "content/Content.h"

#include "content/CourseScene.h"
#include "content/DemoScene.h"
#include "content/MainMenuScene.h"
#include "content/PlaceholderWorldScene.h"
#include "content/PlayerTemplate.h"

namespace vl::content {

void RegisterAll(Engine& engine) {
    RegisterDemoScene(engine);
    RegisterPlayerTemplate(engine);
    RegisterCourseScene(engine);
    RegisterMainMenuScene(engine);
    RegisterPlaceholderWorldScene(engine);
}

}  // namespace vl::content
