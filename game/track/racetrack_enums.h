// The track's enumerations, and their member names for track files and dumps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace game {

enum class RacetrackCurveType : std::int32_t { Arc = 0, Bezier = 1 };
enum class RacetrackMeshOverrunOption : std::int32_t { Extrapolate = 0, Loop = 1 };
enum class RemoveInternalFacesOption : std::int32_t { Auto = 0, Yes = 1, No = 2 };
enum class RacetrackUVGenerationSide : std::int32_t { Top = 0, Bottom = 1, TopAndBottom = 2 };
enum class Racetrack1DInterpolationType : std::int32_t { Linear = 0, Bezier = 1 };

/// Type name and member names of each enumeration.
template <class E>
struct RacetrackEnumInfo;

template <>
struct RacetrackEnumInfo<RacetrackCurveType> {
  static constexpr std::string_view Name = "RacetrackCurveType";
  static constexpr std::array<std::pair<std::string_view, RacetrackCurveType>, 2> Members{
      {{"Arc", RacetrackCurveType::Arc}, {"Bezier", RacetrackCurveType::Bezier}}};
};
template <>
struct RacetrackEnumInfo<RacetrackMeshOverrunOption> {
  static constexpr std::string_view Name = "RacetrackMeshOverrunOption";
  static constexpr std::array<std::pair<std::string_view, RacetrackMeshOverrunOption>, 2> Members{
      {{"Extrapolate", RacetrackMeshOverrunOption::Extrapolate},
       {"Loop", RacetrackMeshOverrunOption::Loop}}};
};
template <>
struct RacetrackEnumInfo<RemoveInternalFacesOption> {
  static constexpr std::string_view Name = "RemoveInternalFacesOption";
  static constexpr std::array<std::pair<std::string_view, RemoveInternalFacesOption>, 3> Members{
      {{"Auto", RemoveInternalFacesOption::Auto},
       {"Yes", RemoveInternalFacesOption::Yes},
       {"No", RemoveInternalFacesOption::No}}};
};
template <>
struct RacetrackEnumInfo<RacetrackUVGenerationSide> {
  static constexpr std::string_view Name = "RacetrackUVGenerationSide";
  static constexpr std::array<std::pair<std::string_view, RacetrackUVGenerationSide>, 3> Members{
      {{"Top", RacetrackUVGenerationSide::Top},
       {"Bottom", RacetrackUVGenerationSide::Bottom},
       {"TopAndBottom", RacetrackUVGenerationSide::TopAndBottom}}};
};
template <>
struct RacetrackEnumInfo<Racetrack1DInterpolationType> {
  static constexpr std::string_view Name = "Racetrack1DInterpolationType";
  static constexpr std::array<std::pair<std::string_view, Racetrack1DInterpolationType>, 2> Members{
      {{"Linear", Racetrack1DInterpolationType::Linear},
       {"Bezier", Racetrack1DInterpolationType::Bezier}}};
};

/// The member's name; a value outside the enumeration gives its number as text.
template <class E>
std::string EnumName(E value) {
  for (const auto& [name, v] : RacetrackEnumInfo<E>::Members)
    if (v == value) return std::string(name);
  return std::to_string(static_cast<std::int32_t>(value));
}

/// Looks a member up by its exact name; false (and `out` untouched) when there is none.
template <class E>
bool TryParseEnum(std::string_view name, E& out) {
  for (const auto& [n, v] : RacetrackEnumInfo<E>::Members)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

/// "Arc or Bezier", "Auto, Yes or No": for messages about a bad member name.
template <class E>
std::string EnumMemberList() {
  std::string out;
  const auto& m = RacetrackEnumInfo<E>::Members;
  for (size_t i = 0; i < m.size(); ++i) {
    if (i > 0) out += (i + 1 == m.size()) ? " or " : ", ";
    out += m[i].first;
  }
  return out;
}

}  // namespace game
