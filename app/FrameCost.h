#pragma once
// What each frame cost in real milliseconds: the whole run's mean, 99th percentile and worst,
// and the mean since the timeline's last sample.

#include <cstddef>
#include <vector>

class FrameCost {
 public:
  void Add(double milliseconds);

  size_t frames() const { return frames_.size(); }
  double mean() const;
  // The time that 99 % of the frames stay within.
  double p99() const;
  double worst() const { return worst_; }
  // The mean of the frames added since the last call; 0 when there were none.
  double TakeRecentMean();

 private:
  std::vector<float> frames_;
  double sum_ = 0;
  double worst_ = 0;
  double recentSum_ = 0;
  size_t recentFrames_ = 0;
};
