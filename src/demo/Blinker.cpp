/*
 * Toggles a lamp child from an endless routine started once; each pass waits before it switches.
 */
#include "demo/Blinker.h"

namespace vl {

VL_FIELDS(Blinker, interval, lit, toggles)

void Blinker::OnStart() { StartRoutine(Blink()); }

Routine Blinker::Blink() {
    for (;;) {
        co_await Wait(interval);
        lit = !lit;
        ++toggles;
        if (Transform* lamp = transform().Find("Lamp")) lamp->entity().SetActive(lit);
    }
}

}  // namespace vl
