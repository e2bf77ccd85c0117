# stuntway_library(name SOURCES ... DEPS ...): one CMake target per engine or game module.
function(stuntway_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# stuntway_test(name SOURCES ... DEPS ...): a GoogleTest executable, each test its own CTest case.
function(stuntway_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(TARGET test_support)
    target_link_libraries(${name} PRIVATE test_support)
  endif()
  include(GoogleTest)
  # Also compiled in, for running a test binary by hand.
  target_compile_definitions(${name} PRIVATE STUNTWAY_SOURCE_DIR_DEFAULT="${CMAKE_SOURCE_DIR}"
                                             STUNTWAY_BUILD_DIR_DEFAULT="${CMAKE_BINARY_DIR}")
  # The sanitizers run code several times slower: a long test can take a shorter run there.
  if(STUNTWAY_SANITIZE)
    target_compile_definitions(${name} PRIVATE STUNTWAY_SANITIZED_TREE=1)
  endif()
  if(EMSCRIPTEN)
    stuntway_web_test(${name})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "STUNTWAY_SOURCE_DIR=${CMAKE_SOURCE_DIR}\\;STUNTWAY_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# Under node (the web build's unit tests): one CTest case per binary, as node starts slowly,
# with the real file system and the process environment; the cases that need what the
# browser build lacks are left out by tests/web/unit_filters.cmake.
function(stuntway_web_test name)
  include(${CMAKE_SOURCE_DIR}/tests/web/unit_filters.cmake)
  target_link_options(${name} PRIVATE "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/node_env.js")
  set(_filter "")
  if(DEFINED STUNTWAY_WEB_SKIP_${name})
    list(JOIN STUNTWAY_WEB_SKIP_${name} ":" _skip)
    set(_filter "--gtest_filter=-${_skip}")
  endif()
  add_test(NAME ${name} COMMAND ${name} ${_filter})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "STUNTWAY_SOURCE_DIR=${CMAKE_SOURCE_DIR};STUNTWAY_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# stuntway_bench(name SOURCES ... DEPS ...): a Google Benchmark program (not run by make test).
function(stuntway_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# stuntway_header_library(name DEPS ...): a module of headers only.
function(stuntway_header_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} INTERFACE ${A_DEPS})
endfunction()
