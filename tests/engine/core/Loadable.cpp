/*
 * Gives the test types the names by which JSON fills them: each block ties a key, an enum name or
 * a method name to a member. Members left out, such as arrivals and speedAtAwake, can't be set
 * from data, and a key with no entry here is reported as an unknown field.
 */
#include "engine/core/Loadable.h"

using namespace coretest;

LR_ENUM(Mode, {"SLOW", Mode::SLOW}, {"FAST", Mode::FAST});

LR_STRUCT(Loot) {
  type.Field("item", &Loot::item);
  type.Field("count", &Loot::count);
  type.Field("spot", &Loot::spot);
}

LR_ASSET(Weapon) {
  type.Field("title", &Weapon::title);
  type.Field("damage", &Weapon::damage);
  type.Field("upgrade", &Weapon::upgrade);
}

LR_ASSET(Blade) {
  // Brings in title, damage and upgrade, so a Blade file may set them beside reach.
  type.Base<Weapon>();
  type.Field("reach", &Blade::reach);
}

LR_COMPONENT(Mover) {
  type.Field("speed", &Mover::speed);
  type.Field("hits", &Mover::hits);
  type.Field("armed", &Mover::armed);
  type.Field("label", &Mover::label);
  type.Field("offset", &Mover::offset);
  type.Field("turn", &Mover::turn);
  type.Field("mode", &Mover::mode);
  type.Field("path", &Mover::path);
  type.Field("range", &Mover::range);
  type.Field("loot", &Mover::loot);
  type.Field("target", &Mover::target);
  type.Field("buddy", &Mover::buddy);
  type.Field("anchor", &Mover::anchor);
  type.Field("prefab", &Mover::prefab);
  type.Field("weapon", &Mover::weapon);
  type.Field("onArrive", &Mover::onArrive);
  type.Method("Arrive", &Mover::Arrive);
}
