/*
 * Lays out rows and columns with the same code: vertical() picks the axis index along the line,
 * and the other index is across it. Arrange first works out the free space, then walks the
 * children with a cursor; PreferredSize adds their sizes along the line and takes the largest
 * across it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/data/Reflection.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

LR_COMPONENT(HorizontalOrVerticalLayoutGroup) {
  type.Base<LayoutGroup>();
  type.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  type.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  type.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  type.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  type.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}
LR_COMPONENT(VerticalLayoutGroup) {
  type.Base<HorizontalOrVerticalLayoutGroup>();
}
LR_COMPONENT(HorizontalLayoutGroup) {
  type.Base<HorizontalOrVerticalLayoutGroup>();
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) return;
  // Work in (along, across) terms; y counts downward from the top.
  const int along = vertical() ? 1 : 0;
  const int across = 1 - along;
  const Vec2 own = OwnSize();
  Vec2 inner = own - Vec2(padding.horizontal(), padding.vertical());
  Vec2 start(padding.left, padding.top);
  // Indexed like a Vec2, 0 for width and 1 for height, so along and across select the right flag.
  bool control[2] = {childControlWidth, childControlHeight};
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  Vec2 align = AlignmentFraction();

  // A controlled, expanded line splits the space equally; otherwise children keep their
  // size and an expanded line spreads the free space between them.
  const float n = float(children.size());
  const bool split = control[along] && expand[along];
  float used = spacing * (n - 1);
  for (RectTransform* c : children) used += c->SizeIn(own)[along];
  float free = inner[along] - used;
  // With 400 inside, three children of 100 and spacing 20, 340 is used and each child's cell gains
  // 20. A line that is already too long shares nothing.
  float share = !split && expand[along] && free > 0 ? free / n : 0.0f;
  // Once space is shared out, the cells fill the line and alignment works inside each cell.
  // Otherwise the whole line shifts: 60 free at a fraction of 0.5 starts it 30 further on.
  float cursor = start[along] + (split || share > 0 ? 0.0f : free * align[along]);

  for (RectTransform* c : children) {
    Vec2 size = c->SizeIn(own);
    // In the same example a split line gives (400 - 40) / 3 = 120 to each child, whatever its own
    // size.
    float cell = split ? (inner[along] - spacing * (n - 1)) / n : size[along] + share;
    if (split) size[along] = cell;
    if (control[across] && expand[across]) size[across] = inner[across];
    Vec2 topLeft;
    topLeft[along] = cursor + (cell - size[along]) * align[along];
    topLeft[across] = start[across] + (inner[across] - size[across]) * align[across];
    Place(*c, topLeft, size, own);
    cursor += cell + spacing;
  }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
  const int along = vertical() ? 1 : 0;
  const int across = 1 - along;
  std::vector<RectTransform*> children = LayoutChildren();
  const Vec2 own = OwnSize();
  Vec2 need(0.0f);
  for (RectTransform* c : children) {
    Vec2 s = c->SizeIn(own);
    need[along] += s[along];
    need[across] = std::max(need[across], s[across]);
  }
  // The check also keeps the unsigned size() - 1 from wrapping round when there are no children.
  if (!children.empty()) need[along] += spacing * float(children.size() - 1);
  return need + Vec2(padding.horizontal(), padding.vertical());
}

}  // namespace engine
