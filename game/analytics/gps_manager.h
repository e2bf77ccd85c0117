// GPSManager: the facade of the platform's games service (sign-in, leaderboards,
// achievements). Inert in this build: only the sign-in request has a body and no flow calls it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/framework/singleton_game.h"

namespace Tamsel {

class GPSManager : public SingletonGame<GPSManager> {
  ENG_COMPONENT(GPSManager)
 public:
  bool IsActive = false;                  // whether the games service is to be used
  bool IsAuthenticate = false;            // whether the player is to be signed in
  std::vector<std::string> LeaderBoards;  // leaderboard ids

  GPSManager() = default;
  GPSManager(const GPSManager& o)
      : SingletonGame(o), IsActive(o.IsActive), IsAuthenticate(o.IsAuthenticate), LeaderBoards(o.LeaderBoards) {}

  void AuthenticateAndShowLeaderBoard() {}
  void ShowLeaderBoard(const std::string& leaderBoard) {}
  void ShowAllLeaderBoard() {}
  void UnLockAchievement(const std::string& achievement, std::function<void()> callBackSuccess) {}
  void ShowAchievementUI() {}
  void PutScore(std::int64_t score, const std::string& leaderBoard) {}
  void PutLevel() {}

 private:
  /// Asks the local-user service to sign the player in; `callback` runs on success only.
  void Authenticate(std::function<void()> callback);
};

}  // namespace Tamsel
