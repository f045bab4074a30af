# mirova_library(NAME SOURCES ... DEPS ...): one library per module, static
# unless MIROVA_SHARED_LIBS is on (see the top CMakeLists.txt).
# Headers are included as "engine/<module>/X.h" or "app/<module>/X.h".
#
# The modules of MIROVA_SHARED_GROUP call into each other, which static
# libraries allow and shared ones do not. Built shared, they become one shared
# library, mirova_appbase, made by mirova_finish_libraries(); each keeps its
# own name as an interface target that links it.
set(MIROVA_SHARED_GROUP mirova_frame mirova_ui mirova_assets)
function(mirova_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(defs MIROVA_CONTENT_DIR="${MIROVA_CONTENT_DIR}"
           MIROVA_GENERATED_CONTENT_DIR="${MIROVA_GENERATED_CONTENT_DIR}")
  if(MIROVA_SHARED_LIBS AND name IN_LIST MIROVA_SHARED_GROUP)
    set(deps ${ARG_DEPS})
    list(REMOVE_ITEM deps ${MIROVA_SHARED_GROUP})
    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name}_objects PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name}_objects PRIVATE ${MIROVA_WARNINGS})
    target_link_libraries(${name}_objects PUBLIC ${deps} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_definitions(${name}_objects PUBLIC ${defs})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE mirova_appbase)
    set_property(GLOBAL APPEND PROPERTY MIROVA_SHARED_GROUP_BUILT ${name})
    return()
  endif()
  if(MIROVA_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${MIROVA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PUBLIC ${defs})
endfunction()

# Called once every module folder has been added.
function(mirova_finish_libraries)
  get_property(built GLOBAL PROPERTY MIROVA_SHARED_GROUP_BUILT)
  if(NOT built)
    return()
  endif()
  add_library(mirova_appbase SHARED)
  foreach(name IN LISTS built)
    target_link_libraries(mirova_appbase PUBLIC ${name}_objects)
  endforeach()
endfunction()

# mirova_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(mirova_test name)
  if(NOT MIROVA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${MIROVA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE MIROVA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
                                             MIROVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()
