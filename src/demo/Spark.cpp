/*
 * Climbs in world space and adds up its age without acting on it.
 */
#include "demo/Spark.h"

#include "platform/core/Time.h"

namespace vl {

VL_FIELDS(Spark, rise, age)

void Spark::OnFrame() {
    age += Time::Delta();
    transform().Translate({0.0f, rise * Time::Delta(), 0.0f}, Space::World);
}

}  // namespace vl
