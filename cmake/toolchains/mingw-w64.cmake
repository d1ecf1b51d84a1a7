# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 in its POSIX-thread flavour (std::thread and
# std::mutex need it). The libraries built by scripts/windows/toolchain.sh live in one prefix; point
# TAVRIN_WINDOWS_PREFIX (or the environment variable TAVRIN_WINDOWS_TOOLCHAIN) at it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)

if(NOT TAVRIN_WINDOWS_PREFIX)
    if(DEFINED ENV{TAVRIN_WINDOWS_TOOLCHAIN})
        set(TAVRIN_WINDOWS_PREFIX "$ENV{TAVRIN_WINDOWS_TOOLCHAIN}/prefix")
    else()
        set(TAVRIN_WINDOWS_PREFIX "$ENV{HOME}/.cache/tavrin-windows-toolchain/prefix")
    endif()
endif()
set(TAVRIN_WINDOWS_PREFIX "${TAVRIN_WINDOWS_PREFIX}" CACHE PATH "Cross-built Windows libraries")
# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVRIN_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple} ${TAVRIN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Code generators (moc, rcc, uic) run on the build machine: Debian's Qt of the same version.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Host Qt")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt CMake files")
endif()

# pkg-config (libsodium) reads the cross-built libraries' files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${TAVRIN_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
