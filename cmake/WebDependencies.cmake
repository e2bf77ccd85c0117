# The web build's libraries (Emscripten): built from Debian's source packages by
# scripts/build-web-deps into STUNTWAY_WEB_PREFIX, under the target names the desktop build
# gets from its packages, so the modules link the same way on both.
set(STUNTWAY_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/build-web-deps installed the web build's libraries")
set(_p ${STUNTWAY_WEB_PREFIX})
# The generated assets come from the desktop tree's tools (the page packs them).
set(STUNTWAY_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/release/assets" CACHE PATH
    "The desktop tree's generated assets, for the page's data file and the unit tests")
if(NOT EXISTS ${STUNTWAY_WEB_ASSETS}/assets.stamp)
  message(FATAL_ERROR "No generated assets in ${STUNTWAY_WEB_ASSETS}: build the release tree first (make web does)")
endif()
if(NOT EXISTS ${_p}/lib/libSDL2.a)
  message(FATAL_ERROR "No web libraries in ${_p}: run scripts/build-web-deps (make web does)")
endif()

# The unit tests run under node. emcmake names a flag node 20 refuses; this node must not use
# its own fetch to load the wasm file.
find_program(STUNTWAY_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${STUNTWAY_NODE};--no-experimental-fetch")

# C++20 pieces libc++ 13 lacks.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/engine/compat)
# Exceptions are caught (content errors are reported, not fatal), as on desktop.
add_compile_options(-fexceptions)
# typeid on a dereferenced pointer is meant to look at the dynamic type, which clang warns about.
# The sources silence some gcc-only warnings by name.
add_compile_options(-Wno-potentially-evaluated-expression -Wno-unknown-warning-option)
add_link_options(-fexceptions)

# web_import(TARGET INCLUDE_DIRS LIBS [LINK_OPTIONS...]): one imported target.
function(web_import name includes libs)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${includes})
  # Full paths: a -l name would be mapped to one of Emscripten's downloading ports.
  target_link_libraries(${name} INTERFACE ${libs})
  if(ARGN)
    target_link_options(${name} INTERFACE ${ARGN})
  endif()
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
web_import(SQLite::SQLite3 ${_p}/include ${_p}/lib/libsqlite3.a)
web_import(nlohmann_json::nlohmann_json ${_p}/include "")
web_import(glm::glm ${_p}/include "")
web_import(stb ${_p}/include/stb "")
web_import(tinygltf ${_p}/include "")
web_import(PkgConfig::SDL2 "${_p}/include;${_p}/include/SDL2" ${_p}/lib/libSDL2.a
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/deps.json")
web_import(PkgConfig::SDL2_MIXER ${_p}/include/SDL2 ${_p}/lib/libSDL2_mixer.a)
web_import(PkgConfig::BULLET ${_p}/include/bullet
  "${_p}/lib/libBulletSoftBody.a;${_p}/lib/libBulletDynamics.a;${_p}/lib/libBulletCollision.a;${_p}/lib/libLinearMath.a")
# WebGL 2 is GLES 3.0; the offscreen EGL context is desktop-only.
web_import(PkgConfig::GLESV2 "" "" "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)
web_import(GTest::gtest ${_p}/include ${_p}/lib/libgtest.a)
web_import(GTest::gmock ${_p}/include ${_p}/lib/libgmock.a)
web_import(GTest::gtest_main ${_p}/include ${_p}/lib/libgtest_main.a)

add_library(stuntway_web_fetch INTERFACE)
target_link_options(stuntway_web_fetch INTERFACE "SHELL:-s FETCH=1")
