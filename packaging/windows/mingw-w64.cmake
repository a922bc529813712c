# CMake toolchain file: 64-bit Windows programs from Debian's MinGW-w64 cross
# compilers, posix thread flavour (the show's std::thread and std::mutex
# need it), against the libraries cross-built into MURKWEN_WINDOWS_PREFIX
# (packaging/windows/build-libraries.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(MURKWEN_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${MURKWEN_WINDOWS_PREFIX})
  set(ENV{PKG_CONFIG_LIBDIR} ${MURKWEN_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs built here (tests, try-runs) run under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
