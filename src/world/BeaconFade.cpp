#include "world/BeaconFade.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace vl {

VL_FIELDS(BeaconFade, beacon, hiddenWithin, fullFrom)

namespace {
constexpr float kUnseen = 0.01f;  // opacity below which the post is not drawn at all
}  // namespace

void BeaconFade::OnStart() {
    MeshRenderer* r = beacon.Get();
    if (r == nullptr) return;
    fullAlpha_ = r->color().a;
    // Its own material now, at the load, rather than mid-play on the first fade.
    (void)r->material();
}

float BeaconFade::Visibility(float distance) const {
    if (fullFrom <= hiddenWithin) return distance >= hiddenWithin ? 1.0f : 0.0f;
    return Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(hiddenWithin, fullFrom, distance));
}

void BeaconFade::OnAfterFrame() {
    MeshRenderer* r = beacon.Get();
    const Camera* camera = Camera::Main();
    if (r == nullptr || camera == nullptr) return;
    const float distance = Vector3::Distance(camera->transform().position(), transform().position());
    const float alpha = fullAlpha_ * Visibility(distance);
    // Written only when it changes visibly, so a post far off or close by costs a distance a frame.
    if (std::fabs(alpha - shownAlpha_) < 0.005f) return;
    shownAlpha_ = alpha;
    if (r->enabled() != (alpha >= kUnseen)) r->SetEnabled(alpha >= kUnseen);
    Color c = r->color();
    c.a = alpha;
    r->SetColor(c);
}

}  // namespace vl
