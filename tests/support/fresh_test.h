// The base fixture of every test: each global the engine and the game keep (objects, routines,
// time, scenes, resources, physics and render settings, the screen, the main store, the trace
// file, the save record and GameModels, the game settings, the track services and caches, and
// the static flags of the game's classes) is back at its start before and after each test.
#pragma once

#include <gtest/gtest.h>

namespace test {

/// Puts every global back as a fresh process has it (scene registrations and systems stay).
void ResetGlobals();

class FreshTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override { ResetGlobals(); }
};

}  // namespace test
