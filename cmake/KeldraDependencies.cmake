# Every third-party package comes from Debian; deps/debian-packages.txt lists them.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
if(KELDRA_BUILD_TESTS OR KELDRA_BUILD_FUZZ)
  find_package(GTest REQUIRED)
endif()
if(KELDRA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(OPENBLAS REQUIRED IMPORTED_TARGET openblas)

if(NOT KELDRA_PLAIN_ONLY)
  set(CMAKE_AUTOMOC ON)
  set(CMAKE_AUTOUIC ON)
  set(CMAKE_AUTORCC ON)
  find_package(Qt5 5.15 REQUIRED COMPONENTS
    Core Gui Widgets PrintSupport Multimedia Xml Svg Test LinguistTools)
  find_package(LibXml2 REQUIRED)
  pkg_check_modules(CJSON REQUIRED IMPORTED_TARGET libcjson)
  find_package(QuaZip-Qt5 REQUIRED)
  find_package(X11 REQUIRED)

  # Debian ships Easylogging++ as a header and a source file only: compile it once, with the
  # same defines in every translation unit that includes the header.
  find_path(ELPP_INCLUDE_DIR easylogging++.h REQUIRED)
  add_library(elpp STATIC ${ELPP_INCLUDE_DIR}/easylogging++.cc)
  target_compile_definitions(elpp PUBLIC ELPP_THREAD_SAFE ELPP_NO_DEFAULT_LOG_FILE ELPP_QT_LOGGING
                                         ELPP_NO_CHECK_MACROS ELPP_DISABLE_DEFAULT_CRASH_HANDLING)
  # Optimised in every build type: unoptimised and under AddressSanitizer (the test command's build)
  # it formats a line in milliseconds, and the log writer thread falls minutes behind a burst.
  target_compile_options(elpp PRIVATE -w -O2)
  target_link_libraries(elpp PUBLIC Qt5::Core Threads::Threads)
endif()
