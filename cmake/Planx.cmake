# The host interface the program's libraries are built against (the bottom of their link graph,
# checked by the test link_graph).
set(PLANX_HOST_TARGET planxhost_api)

# The kind of the program's and the host's libraries (PLANX_SHARED_LIBS).
if(PLANX_SHARED_LIBS)
  set(PLANX_LIB_KIND SHARED)
else()
  set(PLANX_LIB_KIND STATIC)
endif()

# Every folder's sources are picked up by globbing, so adding a file needs no build edit.
function(planx_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# GCC 12 warns falsely when optimising the tests' strings and variants built in place (its bugs
# 105329 and 105562).
set(PLANX_TEST_WARNING_OPTIONS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(PLANX_TEST_WARNING_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-maybe-uninitialized)
endif()

# How test code is compiled: with line tables only where the build has full debug information
# (enough for the sanitizers' reports), and with the precompiled standard and GoogleTest headers
# (tests/CMakeLists.txt).
function(planx_test_build target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g1> ${PLANX_TEST_WARNING_OPTIONS})
  # One code model for the header and every test (it is only linked into test executables).
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_precompile_headers(${target} REUSE_FROM planx_test_pch)
endfunction()

# One GoogleTest executable per test folder; the folders are given relative to tests/.
function(planx_test_folder name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  planx_test_build(${name})
  target_compile_definitions(${name} PRIVATE
    PLANX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PLANX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data"
    PLANX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # One test entry per executable, which runs all its cases in one process. Its output (shown
  # when it fails) names each case as it starts, so that a crash names the case it happened in.
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "PLANX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                                          FIXTURES_REQUIRED dxf_out)
endfunction()

# Fuzzing builds instrument every library for coverage and with the sanitizers (clang only);
# the fuzz targets link libFuzzer's main.
if(PLANX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
