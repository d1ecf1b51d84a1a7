# Host tests: pure platform decisions, the real tavrin executable run against fixture UI programs, the
# executable's resources, and a syntax check of every Windows-only source with the MinGW compiler.

set(TAVRIN_HOST_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/host-fixtures)
function(tavrin_host_fixture target source folder)
    add_library(${target} SHARED ${CMAKE_CURRENT_LIST_DIR}/fixture/${source})
    target_link_libraries(${target} PRIVATE tavrin_engine_api Qt6::Widgets tavrin_warnings)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME app PREFIX "" SUFFIX ${CMAKE_SHARED_LIBRARY_SUFFIX}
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
        TAVRIN_HOST_EXECUTABLE="$<TARGET_FILE:tavrin>"
        TAVRIN_HOST_FIXTURE_APP="$<TARGET_FILE:tavrin_host_fixture_app>"
        TAVRIN_HOST_FIXTURE_NO_ENTRY="$<TARGET_FILE:tavrin_host_fixture_no_entry>")
    add_dependencies(test_host tavrin)
endif()

if(NOT WIN32)
    # The resource compiler runs on the build machine, not under Wine.
    find_program(TAVRIN_MINGW_CXX x86_64-w64-mingw32-g++)
    find_program(TAVRIN_MINGW_WINDRES x86_64-w64-mingw32-windres)
endif()
if(TARGET test_host)
    # Empty when the cross tools are missing: the resource test then skips.
    target_compile_definitions(test_host PRIVATE
        TAVRIN_MINGW_WINDRES="$<$<BOOL:${TAVRIN_MINGW_WINDRES}>:${TAVRIN_MINGW_WINDRES}>"
        TAVRIN_HOST_RESOURCE_SCRIPT="${CMAKE_SOURCE_DIR}/src/host/resources/tavrin.rc")
endif()

# Every Windows-only source of the project, wherever it lives, must compile with the MinGW compiler. Without
# the compiler (scripts/setup.sh installs it) each check is reported as skipped, not passed.
file(GLOB_RECURSE TAVRIN_WIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*_win.cpp)
if(WIN32)
    set(TAVRIN_WIN_SOURCES "") # the Windows build compiles and links them for real
endif()
foreach(source ${TAVRIN_WIN_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    if(TAVRIN_MINGW_CXX)
        add_test(NAME WindowsSyntax.${name}
            COMMAND ${TAVRIN_MINGW_CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
                    -I${CMAKE_SOURCE_DIR}/src ${source})
    else()
        add_test(NAME WindowsSyntax.${name}
            COMMAND ${CMAKE_COMMAND} -E echo "skipped: x86_64-w64-mingw32-g++ is not installed")
        set_tests_properties(WindowsSyntax.${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
    endif()
endforeach()
