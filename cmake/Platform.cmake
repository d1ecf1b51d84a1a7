# What differs between compilers and systems, so no file assumes a Debian machine with GCC.

# libsodium: its CMake package where the package manager gives one (vcpkg: unofficial-sodium), else pkg-config
# (Debian and most Unix systems).
add_library(tavrin_sodium INTERFACE)
find_package(unofficial-sodium CONFIG QUIET)
if(TARGET unofficial-sodium::sodium)
    target_link_libraries(tavrin_sodium INTERFACE unofficial-sodium::sodium)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
    target_link_libraries(tavrin_sodium INTERFACE PkgConfig::SODIUM)
endif()

# The desktop sound library, optional and only where pkg-config is (the Windows build plays sounds itself).
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND AND NOT WIN32)
    pkg_check_modules(CANBERRA IMPORTED_TARGET libcanberra)
endif()

# Warnings on everywhere, in each compiler's own words; project code must build clean.
add_library(tavrin_warnings INTERFACE)
if(MSVC)
    target_compile_options(tavrin_warnings INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
else()
    target_compile_options(tavrin_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endif()
