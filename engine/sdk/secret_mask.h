// Keys and ad unit ids never reach a log or the trace in the clear.
#pragma once

#include <string>
#include <string_view>

namespace eng::sdk {

/// Every character but the last 4 replaced by '*' ("********wxyz"); a text of 4 characters or
/// fewer is masked whole, so a short secret never shows.
std::string MaskSecret(std::string_view secret);

}  // namespace eng::sdk
