set(KELDRA_TEST_SHARDS 4 CACHE STRING "ctest entries (Google Test shards) per test binary")

# keldra_add_test_shards(<binary> [SUFFIX <suffix>] [ENVIRONMENT <VAR=value>...] [LABELS <label>...])
# A ctest entry per shard of a Google Test binary, <binary><suffix>.shard<n>, not one per case:
# each process of a sanitized test binary costs over a second before its first case (loading, the
# private test world, the application object), and a binary holds dozens of cases. A few shards
# per binary keep several cores busy. One case runs through the binary: --gtest_filter=<Suite.Case>.
function(keldra_add_test_shards name)
  cmake_parse_arguments(S "" "SUFFIX" "ENVIRONMENT;LABELS" ${ARGN})
  math(EXPR last_shard "${KELDRA_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    set(test ${name}${S_SUFFIX}.shard${shard})
    add_test(NAME ${test} COMMAND ${PROJECT_SOURCE_DIR}/cmake/run_test_shard.sh $<TARGET_FILE:${name}>
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT
      "GTEST_TOTAL_SHARDS=${KELDRA_TEST_SHARDS};GTEST_SHARD_INDEX=${shard};KELDRA_SOURCE_DIR=${PROJECT_SOURCE_DIR};KELDRA_BINARY_DIR=${CMAKE_BINARY_DIR};${S_ENVIRONMENT}")
    if(S_LABELS)
      set_tests_properties(${test} PROPERTIES LABELS "${S_LABELS}")
    endif()
  endforeach()
endfunction()

# keldra_add_gtest(<name> SOURCES ... LIBS ... [QT | APP] [LABELS ...] [TSAN_FILTER <filter>])
# LABELS threads puts the binary into the ThreadSanitizer build too: there it is part of the target
# keldra_threaded_tests, and its tests are the ones of label "threads" (ctest -L threads). The
# other test binaries are defined there too, for what the test folders say of them, but built by
# nothing and registered with ctest by none of their tests. TSAN_FILTER, a Google Test filter,
# leaves out there the cases whose threads hand their results over through Qt's own locks without
# our hand-over marks (a test's QThread met by wait()): Qt is not instrumented, so ThreadSanitizer
# does not see those hand-overs and would report every access after them.
# One test binary per subsystem. QT tests get the shared main that builds a QApplication on the
# offscreen platform inside a private temporary world; APP tests get one that builds and starts
# the workstation's application object Orlune::TServer there instead; plain tests get a main that
# only sets up that world.
add_custom_target(keldra_threaded_tests)
function(keldra_add_gtest name)
  cmake_parse_arguments(T "QT;APP" "TSAN_FILTER" "SOURCES;LIBS;LABELS" ${ARGN})
  set(threads_only OFF)
  if(KELDRA_SANITIZE MATCHES "thread" AND NOT "threads" IN_LIST T_LABELS)
    set(threads_only ON)
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
  else()
    add_executable(${name} ${T_SOURCES})
  endif()
  if("threads" IN_LIST T_LABELS)
    add_dependencies(keldra_threaded_tests ${name})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(T_APP)
    target_link_libraries(${name} PRIVATE ${T_LIBS} keldra_test_main_app GTest::gtest GTest::gmock)
  elseif(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} keldra_test_main_qt GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} keldra_test_main GTest::gtest GTest::gmock)
  endif()
  set(filter)
  if(KELDRA_SANITIZE MATCHES "thread" AND T_TSAN_FILTER)
    set(filter "GTEST_FILTER=${T_TSAN_FILTER}")
  endif()
  if(NOT threads_only)
    keldra_add_test_shards(${name} LABELS ${T_LABELS} ENVIRONMENT ${filter})
  endif()
endfunction()

# keldra_add_x11_test(<name> COMMAND ...)
# A script that drives a program on an X server of its own with a window manager. Such a script
# keeps a core busy for one to two minutes (the sanitized program, the screenshots and their
# comparisons), and its waits for windows time out when several run at once on a loaded machine:
# it takes one of the few X11 places the test command hands out (resource x11, see scripts/test.sh),
# and its cost makes a first run start it early, so the scripts never end up last in a queue. It
# has the test command's time limit, as every test: on a machine as loaded as a landing's, the
# import script alone took over 300 s. 77 means Xvfb is missing (skipped).
function(keldra_add_x11_test name)
  cmake_parse_arguments(X "" "" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${X_COMMAND})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS x11 RESOURCE_GROUPS x11:1 COST 1000)
endfunction()

# keldra_add_bench(<name> SOURCES ... LIBS ...)
function(keldra_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
