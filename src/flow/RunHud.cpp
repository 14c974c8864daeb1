/*
 * Runs a level's clock until a finish is entered, then settles the result once. OnStart gathers
 * the finishes, OnFrame shows the hub's time and polls them, and the first one entered leads to
 * Finish, which compares the time with the stored best, ends the ghost's run and fills the finish
 * screen. The texts, the screen and the ghost are optional, but without a hub OnFrame does
 * nothing.
 */
#include "flow/RunHud.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"

namespace vl {

VL_FIELDS(RunHud, levelName, finished, finishTime, bestTime, newBest)

namespace {

constexpr std::size_t kMaxKeyNameBytes = 64;

}  // namespace

std::string RunHud::BestTimeKey(std::string_view level) {
    return "BestTime:" + std::string(level.substr(0, kMaxKeyNameBytes));
}

std::string RunHud::FormatTime(float seconds) {
    // Rounding comes before the split so that the carry is right: 59.999 s becomes 6000 hundredths
    // and prints as 1:00.00, not 0:60.00. Negative times print as 0:00.00.
    const long long centis = std::llround(std::max(0.0f, seconds) * 100.0f);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld.%02lld", centis / 6000, (centis / 100) % 60,
                  centis % 100);
    return buffer;
}

void RunHud::OnStart() {
    std::vector<LevelFinish*> found;
    Scene::FindAll(found, true);
    for (LevelFinish* f : found) finishes_.emplace_back(*f);
    if (finishScreen) finishScreen->SetActive(false);
}

void RunHud::OnFrame() {
    if (finished || !hub) return;
    if (timerText) timerText->text = FormatTime(hub->TimeTaken);
    for (const Ref<LevelFinish>& f : finishes_) {
        if (f && f->playerEntered()) {
            Finish();
            return;
        }
    }
}

void RunHud::Finish() {
    finished = true;
    finishTime = hub->TimeTaken;
    const std::string key = BestTimeKey(levelName);
    bestTime = Prefs::GetFloat(key);
    // A tie is no new best. bestTime keeps the old record, which the text below shows after "Was".
    newBest = !(bestTime > 0.0f) || finishTime < bestTime;
    if (newBest) Prefs::SetFloat(key, finishTime);
    if (ghost) ghost->EndRun(newBest);
    if (timerText) timerText->text = FormatTime(finishTime);
    if (finishTimeText) finishTimeText->text = "Time " + FormatTime(finishTime);
    if (bestTimeText)
        bestTimeText->text = newBest
                                 ? (bestTime > 0.0f ? "New best! Was " + FormatTime(bestTime) : "New best!")
                                 : "Best " + FormatTime(bestTime);
    if (finishScreen) finishScreen->SetActive(true);
}

}  // namespace vl
