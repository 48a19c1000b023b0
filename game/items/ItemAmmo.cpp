#include "game/items/ItemAmmo.h"

LR_ASSET(ItemAmmo) {
  type.Base<Item>();
  type.Field("weaponType", &ItemAmmo::weaponType);
  type.Field("ammoCount", &ItemAmmo::ammoCount);
  type.Field("baseAmmo", &ItemAmmo::baseAmmo);
}

// The inventory keeps, shows and saves a kind under its base: every asset of the kind must
// lead to the same one.
void ItemAmmo::OnLoaded(engine::LoadContext& ctx) {
  Item::OnLoaded(ctx);
  ctx.SetPointer("/baseAmmo");
  const std::string kind = engine::EnumName(weaponType);
  if (!baseAmmo) ctx.Fail("ammunition needs a baseAmmo: the base item of its kind " + kind);
  if (baseAmmo->weaponType != weaponType)
    ctx.Fail("baseAmmo '" + baseAmmo->assetPath + "' feeds " +
             engine::EnumName(baseAmmo->weaponType) + ", not " + kind);
  if (baseAmmo->baseAmmo != baseAmmo)
    ctx.Fail("baseAmmo '" + baseAmmo->assetPath +
             "' is no base: a base names itself as its baseAmmo");
  ctx.SetPointer("");
}
