// A fresh in-memory main store and a fresh record per test, and the texts the record was
// stored as, so tests check what reached the store rather than the in-memory copy.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/fresh_test.h"

namespace game::testing {

class SaveTest : public ::test::FreshTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The text under "vellConfig" now ("" when absent).
  static std::string Stored();
  /// Stored(), parsed.
  static nlohmann::ordered_json StoredJson();
  /// Every text written under "vellConfig" since SetUp or the last ClearWrites, in order.
  const std::vector<std::string>& Writes() const { return _writes; }
  void ClearWrites() { _writes.clear(); }
  /// The first-run seeding of the splash screen, through the save operations.
  static void SeedFirstRun();

 private:
  std::vector<std::string> _writes;
  int _listener = 0;
};

/// The stored text of a freshly seeded record.
inline constexpr const char* kSeededText =
    R"({"GameData":{"Gold":0,"MaxLevel":1},)"
    R"("CarData":{"CurrentCarId":0,"Owners":[0],"AdsList":[],"NumberLevel":0,"IsClaim":false},)"
    R"("DecorData":{"CurrentDecorId":0,"Owners":[],"AdsList":[]},)"
    R"("SteeringData":{"CurrentSteeringId":0,"Owners":[0],"AdsList":[]},"IsFirst":true})";

}  // namespace game::testing
