# One static library per source folder; every .cpp below it belongs to it, so adding
# a file needs no edit here (re-run cmake, which CONFIGURE_DEPENDS does by itself).
# tundra_library(name dir DEPS lib...)
function(tundra_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)  # a subsystem whose first file is still to come
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest program per test folder.
function(tundra_test_suite name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  add_dependencies(${name} tundra_assets tundra)
  target_compile_definitions(${name} PRIVATE
    TUNDRA_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/fixtures"
    TUNDRA_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets"
    TUNDRA_BINARY="$<TARGET_FILE:tundra>"
    TUNDRA_ARTIFACTS="${CMAKE_BINARY_DIR}/test-artifacts/${dir}")
  # Without NO_PRETTY_VALUES a parameterised case's name carries a byte dump of its
  # parameter ("# GetParam() = 24-byte object <DD-E6 ...>"), and ctest pads every line of
  # `make test` to the longest such name.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()
