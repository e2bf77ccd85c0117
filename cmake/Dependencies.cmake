# Every third-party library comes from Debian packages (scripts/install-deps).
if(EMSCRIPTEN)
  include(WebDependencies)
  # SDL2 as the game's code uses it: linked in, in the browser.
  add_library(sdl2_api INTERFACE)
  target_link_libraries(sdl2_api INTERFACE PkgConfig::SDL2)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)

# Header-only libraries, included as system headers so their warnings stay theirs.
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE /usr/include/stb)
add_library(tinygltf INTERFACE)
target_include_directories(tinygltf SYSTEM INTERFACE /usr/include)

# The SDL packages ask for -pthread and glibc feature macros when compiling; g++ always defines
# _GNU_SOURCE, which implies them all. Dropped so every file sees the same macros, which a
# precompiled header shared by the whole tree needs (cmake/BuildBudget.cmake).
foreach(_pkg PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
  get_target_property(_opts ${_pkg} INTERFACE_COMPILE_OPTIONS)
  if(_opts)
    list(FILTER _opts EXCLUDE REGEX "^(-pthread|-D_REENTRANT|-D_DEFAULT_SOURCE|-D_XOPEN_SOURCE(=.*)?)$")
    set_target_properties(${_pkg} PROPERTIES INTERFACE_COMPILE_OPTIONS "${_opts}")
  endif()
endforeach()

# SDL2 as the game's code uses it: its headers only, since the library is opened when a window,
# a gamepad or the sound device is first needed (engine/sdk/sdl_library.cpp).
add_library(sdl2_api INTERFACE)
target_include_directories(sdl2_api SYSTEM INTERFACE
  $<TARGET_PROPERTY:PkgConfig::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(sdl2_api INTERFACE
  $<TARGET_PROPERTY:PkgConfig::SDL2,INTERFACE_COMPILE_OPTIONS>)
