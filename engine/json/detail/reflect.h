// The field list behind ENG_REFLECT. Not for direct use.
#pragma once

#include <type_traits>

// ENG_DETAIL_FOR_EACH(m, a, b, c) expands to m(a) m(b) m(c), for up to 256 arguments.
#define ENG_DETAIL_PARENS ()
#define ENG_DETAIL_EXPAND(...) \
  ENG_DETAIL_EXPAND4(ENG_DETAIL_EXPAND4(ENG_DETAIL_EXPAND4(ENG_DETAIL_EXPAND4(__VA_ARGS__))))
#define ENG_DETAIL_EXPAND4(...) \
  ENG_DETAIL_EXPAND3(ENG_DETAIL_EXPAND3(ENG_DETAIL_EXPAND3(ENG_DETAIL_EXPAND3(__VA_ARGS__))))
#define ENG_DETAIL_EXPAND3(...) \
  ENG_DETAIL_EXPAND2(ENG_DETAIL_EXPAND2(ENG_DETAIL_EXPAND2(ENG_DETAIL_EXPAND2(__VA_ARGS__))))
#define ENG_DETAIL_EXPAND2(...) \
  ENG_DETAIL_EXPAND1(ENG_DETAIL_EXPAND1(ENG_DETAIL_EXPAND1(ENG_DETAIL_EXPAND1(__VA_ARGS__))))
#define ENG_DETAIL_EXPAND1(...) __VA_ARGS__
#define ENG_DETAIL_FOR_EACH(macro, ...) \
  __VA_OPT__(ENG_DETAIL_EXPAND(ENG_DETAIL_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENG_DETAIL_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(ENG_DETAIL_FOR_EACH_AGAIN ENG_DETAIL_PARENS(macro, __VA_ARGS__))
#define ENG_DETAIL_FOR_EACH_AGAIN() ENG_DETAIL_FOR_EACH_STEP

#define ENG_DETAIL_VISIT_FIELD(field) visit(#field, self.field);

namespace eng::json::detail {

struct NoVisit {
  template <class F>
  void operator()(const char*, F&) const {}
};

/// A type declared with ENG_REFLECT (found by argument-dependent lookup in its namespace).
template <class T>
concept Reflected = requires(T& t) {
  EngReflectFields(t, NoVisit{});
};

}  // namespace eng::json::detail
