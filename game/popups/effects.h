// Celebration effects of the popups: activated and played with their children, and put away.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace game::effects {

inline void Play(const eng::Handle<eng::ParticleSystem>& h) {
  if (eng::ParticleSystem* fx = h.Get()) {
    fx->gameObject()->SetActive(true);
    fx->Play(true);
  }
}
inline void PlayAll(const std::vector<eng::Handle<eng::ParticleSystem>>& list) {
  for (const auto& h : list) Play(h);
}
inline void HideAll(const std::vector<eng::Handle<eng::ParticleSystem>>& list) {
  for (const auto& h : list)
    if (eng::ParticleSystem* fx = h.Get()) fx->gameObject()->SetActive(false);
}

}  // namespace game::effects
