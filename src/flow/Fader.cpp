#include "flow/Fader.h"

namespace vl {

VL_FIELDS(Fader, IsFading)
VL_OPERATIONS(Fader, Fade, StopFade)

void Fader::OnStart() { anim = Get<Animator>(); }

void Fader::Fade() {
    IsFading = true;
    if (anim) anim->Play("FadeBlack", 0, 0.01f);
    // A fade started again runs its full second from now, not from the earlier start.
    Cancel("StopFade");
    Schedule("StopFade", kFadeLength);
}

void Fader::StopFade() { IsFading = false; }

}  // namespace vl
