#include "engine/core/Probe.h"

#include "engine/data/Reflection.h"

LR_COMPONENT(coretest::Probe) {
  type.Field("label", &coretest::Probe::label);
}
