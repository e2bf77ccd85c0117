// ENG_REFLECT: declares a struct's fields once, for engine/json to write and read it. A header
// of plain records needs only this one, not the JSON library.
#pragma once

#include "engine/json/detail/reflect.h"

/// Declares the public fields of `Type`, in declaration order, after the struct and in its
/// namespace: ENG_REFLECT(CarConfig, Id, Gold, NumberAds, LevelRequire);
#define ENG_REFLECT(Type, ...)                                       \
  template <class EngVisit>                                          \
  inline void EngReflectFields(const Type& self, EngVisit&& visit) { \
    ENG_DETAIL_FOR_EACH(ENG_DETAIL_VISIT_FIELD, __VA_ARGS__)         \
  }                                                                  \
  template <class EngVisit>                                          \
  inline void EngReflectFields(Type& self, EngVisit&& visit) {       \
    ENG_DETAIL_FOR_EACH(ENG_DETAIL_VISIT_FIELD, __VA_ARGS__)         \
  }                                                                  \
  static_assert(true, "")
