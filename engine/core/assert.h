// Programming errors: one check macro and one replaceable handler.
//
// ENG_ASSERT guards contracts a caller must keep (a live handle before *h, an index below
// contactCount()). It stays on in every build. The default handler prints the failed
// condition with its file and line and aborts; tests install one that throws or records.
// Recoverable misuse and bad content do not assert: they log one line and return a safe value.
#pragma once

namespace eng {

/// Called with the condition's text, the message, and where the check is.
using AssertHandler = void (*)(const char* condition, const char* message, const char* file,
                               int line);

/// Replaces the handler (null restores the default); returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

namespace detail {
void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace detail

}  // namespace eng

/// ENG_ASSERT(i < count, "GetContact: index out of range");
#define ENG_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)  \
               : ::eng::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
