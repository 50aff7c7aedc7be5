# Build settings shared by every target, and the helpers the folders use to declare
# their libraries, tests, benchmarks and fuzz targets.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(LLD_PROGRAM ld.lld)
if(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(VELMOR_FUZZ)
  # Every library is instrumented for coverage; only the fuzz executables link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(VELMOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# velmor_library(NAME <target> [SUBDIRS ...] [DEPS ...] [QT ...])
# A library made of every .cpp and .h in the calling folder and the SUBDIRS named: static,
# or shared with VELMOR_SHARED_LIBS, which the test build uses so that its many test
# executables do not each link the whole tree again.
function(velmor_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;QT" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(VELMOR_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set(qt_targets)
  foreach(module IN LISTS ARG_QT)
    list(APPEND qt_targets Qt6::${module})
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${qt_targets})
  # Installation ships the shared ones beside the programs.
  set_property(GLOBAL APPEND PROPERTY VELMOR_LIBRARIES ${name})
endfunction()

# velmor_test(NAME <target> DEPS ...)
# A GoogleTest executable made of every .cpp in the calling folder, registered with ctest.
function(velmor_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velmor_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VELMOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VELMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=96;QT_SCALE_FACTOR=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# velmor_bench(NAME <target> SOURCES ... DEPS ...)
function(velmor_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# velmor_fuzz(NAME <target> SOURCES ... DEPS ... CORPUS <folders>)
# With VELMOR_FUZZ, the libFuzzer target. With VELMOR_TESTS, <target>_replay runs the same
# entry point over every kept input of the CORPUS folders (beside the target's sources) as
# a test.
function(velmor_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;CORPUS" ${ARGN})
  if(VELMOR_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  endif()
  if(VELMOR_TESTS)
    if(NOT ARG_CORPUS)
      message(FATAL_ERROR "fuzz target ${name} names no CORPUS to replay")
    endif()
    add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
    target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
    set(folders)
    foreach(folder IN LISTS ARG_CORPUS)
      list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    endforeach()
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${folders})
    set_tests_properties(${name}_replay PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=96;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endfunction()
