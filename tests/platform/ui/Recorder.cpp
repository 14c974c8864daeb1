/*
 * Lists the Recorder methods that widget bindings call by name.
 */
#include "UiFixture.h"

namespace vl::test {

VL_OPERATIONS(Recorder, Clicked, Level, Value, Typed)

}  // namespace vl::test
