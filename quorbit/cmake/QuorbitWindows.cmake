# quorbit's Windows build: a separate cross-compiled build per architecture (target
# quorbit_windows_<arch>), made only where Debian's mingw-w64 compilers are installed. For each
# one made, the global property QUORBIT_WINDOWS_BIN_<arch> holds the folder of its executables.
if(VARNEL_SANITIZE)
  # The cross build is not sanitized: the normal build makes and tests it.
  message(STATUS "quorbit: the Windows build is left to the build without sanitizers")
  return()
endif()
include(ExternalProject)

set(QUORBIT_WINDOWS_TEST_FIXTURES ${PROJECT_SOURCE_DIR}/tests/quorbit/win32)

foreach(arch x86_64 i686)
  find_program(QUORBIT_MINGW_CXX_${arch} ${arch}-w64-mingw32-g++-posix)
  find_program(QUORBIT_MINGW_RC_${arch} ${arch}-w64-mingw32-windres)
  if(NOT QUORBIT_MINGW_CXX_${arch} OR NOT QUORBIT_MINGW_RC_${arch})
    message(STATUS "quorbit: no ${arch} mingw-w64 compiler, its Windows build is left out")
    continue()
  endif()

  set(dir ${CMAKE_BINARY_DIR}/quorbit/win-${arch})
  set(fixtures "")
  # The stand-in installers and the message box probe run under wine64, so 64-bit only.
  if(arch STREQUAL "x86_64" AND VARNEL_BUILD_TESTS AND EXISTS ${QUORBIT_WINDOWS_TEST_FIXTURES})
    set(fixtures ${QUORBIT_WINDOWS_TEST_FIXTURES})
  endif()
  ExternalProject_Add(quorbit_windows_${arch}
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../win32
    BINARY_DIR ${dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/mingw-w64-${arch}.cmake
      -DCMAKE_BUILD_TYPE=MinSizeRel
      -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${dir}/bin
      -DQUORBIT_TEST_FIXTURES_DIR=${fixtures}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${dir}/bin/quorbit.exe)
  set_property(GLOBAL PROPERTY QUORBIT_WINDOWS_BIN_${arch} ${dir}/bin)
endforeach()
