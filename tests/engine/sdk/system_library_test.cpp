#include "engine/sdk/system_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/sdk/sdl_library.h"

namespace {

TEST(SystemLibrary, BindsFunctionsOrSaysWhatIsMissing) {
  std::size_t (*length)(const char*) = nullptr;
  eng::SystemLibrary libc("libc.so.6");
  libc.Bind(length, "strlen");
  ASSERT_TRUE(libc.ok()) << libc.error();
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("wheel"), 5u);

  // The first missing name is the one told; later binds do not overwrite it.
  int (*missing)() = nullptr;
  libc.Bind(missing, "stuntway_no_such_function");
  libc.Bind(missing, "stuntway_another_missing_one");
  EXPECT_EQ(missing, nullptr);
  EXPECT_FALSE(libc.ok());
  EXPECT_EQ(libc.error(), "libc.so.6 has no stuntway_no_such_function");
}

TEST(SystemLibrary, MissingLibraryBindsNothing) {
  eng::SystemLibrary lib("libstuntway-absent.so.1");
  int (*fn)() = reinterpret_cast<int (*)()>(1);
  lib.Bind(fn, "anything");
  EXPECT_EQ(fn, nullptr);
  EXPECT_FALSE(lib.ok());
  EXPECT_EQ(lib.error().rfind("cannot open libstuntway-absent.so.1: ", 0), 0u) << lib.error();
}

// Nothing links SDL: it is loaded by the first part that asks for it, with every function the
// game calls.
TEST(SdlLibrary, IsLoadedOnFirstUseWithEveryFunction) {
  EXPECT_EQ(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "SDL was loaded at start";
  std::string error;
  const eng::SdlLibrary* sdl = eng::LoadSdl(error);
  ASSERT_NE(sdl, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(&eng::Sdl(), sdl);
  EXPECT_GT(sdl->GetPerformanceFrequency(), 0u);
}

}  // namespace
