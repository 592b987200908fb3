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

# The program is one library per folder. The shared layers stand bottom up, each linking the one
# below it; the tools stand side by side on the layers and link none of each other. The test
# link_graph holds the libraries, and the headers they include, to that.

# planx_layer(target folder [BELOW library]): a shared layer of every source under the folder.
function(planx_layer target folder)
  cmake_parse_arguments(L "" "BELOW" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} ${PLANX_LIB_KIND} ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${L_BELOW} ${PLANX_HOST_TARGET})
  set_property(GLOBAL APPEND PROPERTY PLANX_LAYERS "${folder}:${target}")
  set_property(GLOBAL PROPERTY PLANX_TOP_LAYER ${target})
endfunction()

# planx_tool(folder): a tool of every source under the folder, over all the shared layers. Its
# folder holds folder_register.cpp defining `folder_register()`, which the program calls when it
# starts, in the order of the planx_tool lines.
# With the tests, also planxtool_<folder>_test: the tool for a test over the program core
# (planx_test_core), an object library whose one source links the tool into the core's
# registration as the test starts (planx_link_tool); a test lists it to have that tool registered.
function(planx_tool folder)
  get_property(top GLOBAL PROPERTY PLANX_TOP_LAYER)
  get_property(tools GLOBAL PROPERTY PLANX_TOOLS)
  list(LENGTH tools rank)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(planxtool_${folder} ${PLANX_LIB_KIND} ${srcs})
  target_include_directories(planxtool_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(planxtool_${folder} PUBLIC ${top} ${PLANX_HOST_TARGET})
  set_property(GLOBAL APPEND PROPERTY PLANX_TOOLS ${folder})
  if(PLANX_TESTS)
    set(link ${CMAKE_BINARY_DIR}/tool_links/${folder}_link.cpp)
    file(CONFIGURE OUTPUT ${link}
         CONTENT "// Made by the build from planx_tool(${folder}): the tool registered by the program core.\n#include \"program/planx_register.h\"\n\nreg_status ${folder}_register();\n\nnamespace {\n\n[[maybe_unused]] const bool linked = (planx_link_tool(${rank}, ${folder}_register), true);\n\n}  // namespace\n"
         @ONLY)
    add_library(planxtool_${folder}_test OBJECT ${link})
    target_link_libraries(planxtool_${folder}_test PUBLIC planxtool_${folder} planx_program_core)
  endif()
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
