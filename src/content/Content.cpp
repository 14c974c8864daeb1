#include "content/Content.h"

#include "content/DemoScene.h"

namespace vl::content {

void RegisterAll(Engine& engine) {
    RegisterDemoScene(engine);
}

}  // namespace vl::content
