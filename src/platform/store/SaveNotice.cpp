/*
 * Keeps two process-wide flags in one static: Raise may be called repeatedly, but TakeForDisplay
 * returns true once until Reset clears both flags.
 */
#include "platform/store/SaveNotice.h"

namespace vl {
namespace {

struct NoticeState {
    bool raised = false;
    bool shown = false;
};

NoticeState& State() {
    static NoticeState state;
    return state;
}

}  // namespace

void SaveNotice::Raise() { State().raised = true; }
bool SaveNotice::Raised() { return State().raised; }

bool SaveNotice::TakeForDisplay() {
    NoticeState& s = State();
    if (!s.raised || s.shown) return false;
    s.shown = true;
    return true;
}

void SaveNotice::Reset() { State() = {}; }

}  // namespace vl
