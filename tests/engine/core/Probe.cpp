/*
 * Registers the probe components for reflection: the label becomes a field, and two subclasses run
 * at orders -10 and 10.
 */
#include "engine/core/Probe.h"

#include "engine/data/Reflection.h"

LR_COMPONENT(coretest::Probe) {
  type.Field("label", &coretest::Probe::label);
}

LR_COMPONENT(coretest::EarlyProbe) {
  type.Base<coretest::Probe>().ExecutionOrder(-10);
}
LR_COMPONENT(coretest::LateProbe) {
  type.Base<coretest::Probe>().ExecutionOrder(10);
}
LR_COMPONENT(coretest::EarlyProbeChild) {
  type.Base<coretest::EarlyProbe>();
}
