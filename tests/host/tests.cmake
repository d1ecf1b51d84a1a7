# Host tests: pure platform decisions, the real tavrin executable run against fixture UI programs, and a
# syntax check of every Windows-only host source with the MinGW compiler.

set(TAVRIN_HOST_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/host-fixtures)
function(tavrin_host_fixture target source folder)
    add_library(${target} SHARED ${CMAKE_CURRENT_LIST_DIR}/fixture/${source})
    target_link_libraries(${target} PRIVATE tavrin_engine_api Qt6::Widgets tavrin_warnings)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME app PREFIX "" SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY ${TAVRIN_HOST_FIXTURE_DIR}/${folder}
        RUNTIME_OUTPUT_DIRECTORY ${TAVRIN_HOST_FIXTURE_DIR}/${folder})
    add_dependencies(test_host ${target})
endfunction()

if(TARGET test_host)
    tavrin_host_fixture(tavrin_host_fixture_app FixtureApp.cpp app)
    tavrin_host_fixture(tavrin_host_fixture_no_entry NoEntryApp.cpp no-entry)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    target_link_libraries(test_host PRIVATE tavrin_host Qt6::Test)
    target_compile_definitions(test_host PRIVATE
        TAVRIN_HOST_FIXTURE_APP="$<TARGET_FILE:tavrin_host_fixture_app>"
        TAVRIN_HOST_FIXTURE_NO_ENTRY="$<TARGET_FILE:tavrin_host_fixture_no_entry>")
    add_dependencies(test_host tavrin)
endif()

find_program(TAVRIN_MINGW_CXX x86_64-w64-mingw32-g++)
if(NOT TAVRIN_MINGW_CXX)
    # Still registered, so a machine without the cross compiler shows a failing check instead of none.
    set(TAVRIN_MINGW_CXX x86_64-w64-mingw32-g++)
endif()
file(GLOB TAVRIN_HOST_WIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/host/*_win.cpp
    ${CMAKE_SOURCE_DIR}/src/host/platform/*_win.cpp)
foreach(source ${TAVRIN_HOST_WIN_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_test(NAME HostWindowsSyntax.${name}
        COMMAND ${TAVRIN_MINGW_CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
                -I${CMAKE_SOURCE_DIR}/src ${source})
endforeach()

# The executable's resource script (icon, version block, manifest) must compile too.
find_program(TAVRIN_MINGW_WINDRES x86_64-w64-mingw32-windres)
if(NOT TAVRIN_MINGW_WINDRES)
    set(TAVRIN_MINGW_WINDRES x86_64-w64-mingw32-windres)
endif()
add_test(NAME HostWindowsSyntax.resources
    COMMAND ${TAVRIN_MINGW_WINDRES} -i ${CMAKE_SOURCE_DIR}/src/host/resources/tavrin.rc
            -o ${CMAKE_CURRENT_BINARY_DIR}/tavrin_res_check.o)
