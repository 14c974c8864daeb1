// The forward renderer: draws a scene's render data with OpenGL 3.3 into an offscreen target at
// the render resolution, runs the image passes and scales the result up to the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"

namespace vl {

class Camera;
class Scene;

struct RenderStats {
    int drawCalls = 0;   // scene geometry and passes, not the interface
    int instances = 0;   // mesh renderers drawn
    int renderWidth = 0;  // the offscreen target
    int renderHeight = 0;
    int targetWidth = 0;  // the window's framebuffer
    int targetHeight = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current OpenGL 3.3 context; false with the reason (a shader that will not build).
    bool Init(std::string& error);

    // Draws `scene` through `camera` at `renderSize` and scales it to the bound window framebuffer
    // of targetWidth x targetHeight. With no camera the frame is cleared to black.
    void Render(Scene& scene, const Camera* camera, int targetWidth, int targetHeight,
                RenderResolution::Size renderSize);

    [[nodiscard]] const RenderView& view() const { return view_; }
    [[nodiscard]] const RenderStats& stats() const { return stats_; }

    // The window framebuffer as RGBA rows, top row first.
    void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderView view_;
    RenderStats stats_;
};

}  // namespace vl
