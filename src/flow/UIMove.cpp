#include "flow/UIMove.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace vl {

VL_FIELDS(UIMove, YMove, Speed)

void UIMove::OnStart() { pos = transform().localPosition(); }

void UIMove::OnFrame() {
    angle += Time::Delta() * Speed;
    transform().SetLocalPosition(pos + Vector3(0.0f, std::sin(angle) * YMove, 0.0f));
}

void TriggerText::OnStart() { anim = GetInChildren<Animator>(); }

void TriggerText::OnTriggerEnter(Collider& other) { SetOn(other, true); }
void TriggerText::OnTriggerExit(Collider& other) { SetOn(other, false); }

void TriggerText::SetOn(Collider& other, bool on) {
    if (!other.entity().CompareTag("Player") || !anim) return;
    anim->SetBool("On", on);
}

}  // namespace vl
