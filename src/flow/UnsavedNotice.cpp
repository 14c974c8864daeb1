/*
 * Writes the notice when SaveNotice hands it over for display.
 */
#include "flow/UnsavedNotice.h"

#include "platform/store/SaveNotice.h"

namespace vl {

void UnsavedNotice::OnFrame() {
    if (label && SaveNotice::TakeForDisplay()) label->text = kMessage;
}

}  // namespace vl
