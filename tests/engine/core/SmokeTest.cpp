/*
 * Checks that a fresh engine gets through one empty frame.
 */
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
TEST(Smoke, Frame) { engine::Engine e; e.Frame(1/60.f); }
