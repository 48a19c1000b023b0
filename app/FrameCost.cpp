/*
 * Add feeds two tallies: one for the whole run, and a recent one that TakeRecentMean empties as it
 * reads, so a second reader would shorten the first one's span.
 */
#include "app/FrameCost.h"

#include <algorithm>
#include <cmath>

void FrameCost::Add(double milliseconds) {
  frames_.push_back(float(milliseconds));
  sum_ += milliseconds;
  worst_ = std::max(worst_, milliseconds);
  recentSum_ += milliseconds;
  ++recentFrames_;
}

double FrameCost::mean() const {
  return frames_.empty() ? 0 : sum_ / double(frames_.size());
}

// The nearest rank: the smallest time that at least 99 % of the frames do not exceed.
double FrameCost::p99() const {
  if (frames_.empty()) return 0;
  // nth_element reorders its input, so it works on a copy.
  std::vector<float> sorted = frames_;
  // For 150 frames, 148.5 rounds up to 149, giving index 148; a single frame gives 0.
  const size_t rank = size_t(std::ceil(0.99 * double(sorted.size()))) - 1;
  std::nth_element(sorted.begin(), sorted.begin() + long(rank), sorted.end());
  return sorted[rank];
}

double FrameCost::TakeRecentMean() {
  const double recent = recentFrames_ ? recentSum_ / double(recentFrames_) : 0;
  recentSum_ = 0;
  recentFrames_ = 0;
  return recent;
}
