# The two kinds of target that the project repeats: a layer, and the tests of a folder.

# Sets OUT to every C++ source below FOLDER.
function(reelpane_sources out folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# reelpane_layer(NAME [SHARED] [EXCEPT source...] [LAYERS lower...] [LIBRARIES third-party...])
# Builds src/NAME as the library reelpane_NAME.
function(reelpane_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SHARED" "" "EXCEPT;LAYERS;LIBRARIES")
  set(target reelpane_${name})
  reelpane_sources(sources ${name})
  list(TRANSFORM arg_EXCEPT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(REMOVE_ITEM sources ${arg_EXCEPT})
  if(arg_SHARED)
    add_library(${target} SHARED ${sources})
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default)
  else()
    add_library(${target} STATIC ${sources})
  endif()
  list(TRANSFORM arg_LAYERS PREPEND reelpane_)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE -fno-exceptions)
  target_link_libraries(${target} PUBLIC ${arg_LAYERS} PRIVATE ${arg_LIBRARIES})
endfunction()

# reelpane_tests(FOLDER library...)
# Builds tests/FOLDER as the program FOLDER_tests and hands its cases to CTest.
function(reelpane_tests folder)
  set(target ${folder}_tests)
  reelpane_sources(sources ${folder})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Test bodies run once; optimising them costs more time than it saves.
  target_compile_options(${target} PRIVATE -O0)
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gmock_main)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
