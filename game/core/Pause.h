#pragma once
// Freezes game time while a full screen is open. On and Off do not count nested calls.

class Pause {
 public:
  static inline bool paused = false;

  static void On();
  static void Off();
};
