/*
 * Keeps a list of timed points behind the object and derives width and colour from a point's age.
 * LateUpdate drops expired points before adding the current position at the end, so the list runs
 * from oldest to newest. WidthAt and ColorAt both go through AgeFraction.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(TrailRenderer) {
  type.Field("time", &TrailRenderer::time);
  type.Field("startWidth", &TrailRenderer::startWidth);
  type.Field("endWidth", &TrailRenderer::endWidth);
  type.Field("startColor", &TrailRenderer::startColor);
  type.Field("endColor", &TrailRenderer::endColor);
  type.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  type.Field("emitting", &TrailRenderer::emitting);
  type.Field("autodestruct", &TrailRenderer::autodestruct);
  type.Field("blend", &TrailRenderer::blend);
  type.Method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::LateUpdate() {
  const double now = Time::timeAsDouble();
  std::erase_if(points_, [&](const Point& p) { return now - p.birth >= time; });
  const Vec3 here = transform().position();
  if (emitting &&
      (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance)) {
    points_.push_back({here, now});
    hadPoints_ = true;
  }
  // While emitting, an empty list has just been given a point, so this fires only with emission
  // off. hadPoints_ spares an object that has not emitted yet.
  if (autodestruct && hadPoints_ && points_.empty()) gameObject().scene().Destroy(gameObject());
}

float TrailRenderer::AgeFraction(const Point& p) const {
  // With `time` 0.5, a point 0.125 s old gives 0.25. A `time` of 0 counts as fully aged, which
  // avoids the division.
  return time > 0 ? Clamp01(float(Time::timeAsDouble() - p.birth) / time) : 1.0f;
}

float TrailRenderer::WidthAt(const Point& p) const {
  return Lerp(startWidth, endWidth, AgeFraction(p));
}

Color TrailRenderer::ColorAt(const Point& p) const {
  return Lerp(startColor, endColor, AgeFraction(p));
}

void TrailRenderer::OnEnable() {
  ComponentRegistry<TrailRenderer>::Enter(*this);
}

void TrailRenderer::OnDisable() {
  ComponentRegistry<TrailRenderer>::Leave(*this);
}

}  // namespace engine
