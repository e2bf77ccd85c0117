// The holder of the one save record, and its storage under "vellConfig" of the main
// key-value store. Every change made through the models is saved before it returns.
#pragma once

#include "game/save/vell_config.h"

namespace game {

class VellSave {
 public:
  /// The in-memory record. A load replaces its content in place, so references into it see
  /// the loaded record; the nested records exist once InitData has run.
  static inline game::VellConfig VellConfig;

  /// Reads the stored record (fresh when absent or empty), makes it the record, runs InitData.
  /// Text that cannot be read, or a value stored as another type than text, is logged with the
  /// key (and position), kept under "vellConfig.corrupt" (or "vellConfig.corrupt-<n>" when
  /// taken) and a fresh record is used. Values no start can use are repaired (see
  /// RepairVellConfig), logged in one line and saved.
  static void LoadVellConfig();
  /// Creates any missing nested record with its defaults. Does not save.
  static void InitData();
  /// Writes the whole record under "vellConfig"; inside a Batch, once when the batch ends.
  static void SaveVellConfig();
  /// IsFirst = true; saves.
  static void SetFirst();

  /// Fresh record, CurrentLevel 0, nothing written (tests).
  static void ResetForTests();

  /// Holds back the saves made while it lives and writes the record once when the outermost
  /// batch ends, so a change of several steps (price taken, item granted, item equipped)
  /// reaches the store whole or not at all.
  class Batch {
   public:
    Batch() { ++_batchDepth; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

 private:
  static inline int _batchDepth = 0;
  static inline bool _batchPending = false;  // a save was held back by the open batch
};

}  // namespace game
