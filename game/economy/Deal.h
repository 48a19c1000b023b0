#pragma once
// One line of a shop's stock: what is sold, for how much, and how many units a purchase of a
// countable item gives.

#include "engine/data/Reflection.h"

class Item;

class Deal : public engine::Asset {
 public:
  Item* item = nullptr;
  int price = 0;
  int count = 1;  // shown as "x" and the number from 2 on

  void OnLoaded(engine::LoadContext& ctx) override;
};
