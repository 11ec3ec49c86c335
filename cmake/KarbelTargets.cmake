# Helpers shared by every folder's CMakeLists.

# karbel_sources(OUT dir...) : every .cpp below the given folders, re-globbed on each build.
function(karbel_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(karbel_warnings target)
  target_compile_options(${target} PRIVATE ${KARBEL_WARNINGS})
endfunction()

# karbel_test_folder(name LIBS...) : one GoogleTest executable for the .cpp files of tests/<name>.
function(karbel_test_folder name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock karbel_test_main)
  target_include_directories(test_${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  karbel_warnings(test_${name})
  karbel_discover_tests(test_${name})
endfunction()

# Registers every GoogleTest case of a test executable with CTest. Each test process gets a data folder
# of its own from karbel_test_main, so tests running side by side never share a settings file.
function(karbel_discover_tests target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

# karbel_library(name sources...) : a static library; a layer that has no sources yet still links.
function(karbel_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
  else()
    add_library(${name} STATIC "${PROJECT_SOURCE_DIR}/cmake/empty_layer.cpp")
  endif()
  karbel_warnings(${name})
endfunction()

# karbel_missing_display_test(name) : stands in for a window test when xvfb-run was not found. Under CI
# (CI set when the build is configured) it is a test that fails, so a machine without the virtual
# display cannot pass by leaving the window tests out; elsewhere the test is left out with a warning.
function(karbel_missing_display_test name)
  if(DEFINED ENV{CI})
    add_test(NAME ${name} COMMAND sh -c "echo 'xvfb-run was not found when the build was configured: ${name} cannot run' >&2; exit 1")
  else()
    message(WARNING "xvfb-run not found: the window test ${name} is left out")
  endif()
endfunction()
