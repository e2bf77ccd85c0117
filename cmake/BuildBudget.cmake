# What keeps `make test` (three trees on a 2-core machine) inside its time: README, "Build and
# test time". The presets choose per tree; the defaults build as plain CMake would.

# Precompiled standard and third-party headers: the JSON library and GoogleTest dominate the
# parse of most files. One PCH for code and one for tests, built once and reused by every
# target of the tree. The plain release tree stays without, so a file that leans on an
# include it does not make still fails somewhere; so do the header checks of tests/headers.
option(STUNTWAY_PCH "Reuse one precompiled header across the tree's targets" OFF)

set(STUNTWAY_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view>
  <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp> <nlohmann/json.hpp>)
set(STUNTWAY_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# Targets that must see only their own includes.
set(STUNTWAY_PCH_EXCLUDE header_check)

if(STUNTWAY_PCH)
  set(_pch_dir ${CMAKE_BINARY_DIR}/pch)
  file(CONFIGURE OUTPUT ${_pch_dir}/empty.cpp CONTENT "")
  add_library(stuntway_pch STATIC ${_pch_dir}/empty.cpp)
  target_link_libraries(stuntway_pch PRIVATE nlohmann_json::nlohmann_json glm::glm)
  target_precompile_headers(stuntway_pch PRIVATE ${STUNTWAY_PCH_HEADERS})
  list(APPEND STUNTWAY_PCH_EXCLUDE stuntway_pch)
  if(STUNTWAY_BUILD_TESTS)
    add_library(stuntway_pch_test STATIC ${_pch_dir}/empty.cpp)
    target_link_libraries(stuntway_pch_test PRIVATE nlohmann_json::nlohmann_json glm::glm
                                                    GTest::gtest GTest::gmock)
    target_precompile_headers(stuntway_pch_test PRIVATE ${STUNTWAY_PCH_HEADERS}
                                                        ${STUNTWAY_PCH_TEST_HEADERS})
    list(APPEND STUNTWAY_PCH_EXCLUDE stuntway_pch_test)
  endif()
endif()

# Every compiled target under `dir`, recursively.
function(stuntway_collect_compiled dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(_found)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND _found ${_t})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    stuntway_collect_compiled(${_d} _sub)
    list(APPEND _found ${_sub})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# Called once every target exists: tests (anything linking GoogleTest) take the test PCH,
# the rest the code PCH.
function(stuntway_apply_pch)
  stuntway_collect_compiled(${CMAKE_SOURCE_DIR} _targets)
  foreach(_t ${_targets})
    if(_t IN_LIST STUNTWAY_PCH_EXCLUDE)
      continue()
    endif()
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    if(TARGET stuntway_pch_test AND _libs MATCHES "GTest::|test_support")
      target_precompile_headers(${_t} REUSE_FROM stuntway_pch_test)
    else()
      target_precompile_headers(${_t} REUSE_FROM stuntway_pch)
    endif()
  endforeach()
endfunction()

if(STUNTWAY_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL stuntway_apply_pch)
endif()
