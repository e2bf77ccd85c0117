/*
 * Masks a secret but keeps its length: 10 characters become six stars and the last four.
 */
#include "engine/sdk/secret_mask.h"

namespace eng::sdk {

std::string MaskSecret(std::string_view secret) {
  constexpr size_t kShown = 4;
  if (secret.size() <= kShown) return std::string(secret.size(), '*');
  return std::string(secret.size() - kShown, '*') + std::string(secret.substr(secret.size() - kShown));
}

}  // namespace eng::sdk
