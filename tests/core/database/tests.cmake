# A helper program that the crash tests start and kill with SIGKILL in the middle of a write.
add_executable(tavrin_store_crash_helper ${CMAKE_CURRENT_LIST_DIR}/helper/StoreCrashHelper.cpp)
target_link_libraries(tavrin_store_crash_helper PRIVATE tavrin_core tavrin_warnings)
target_include_directories(tavrin_store_crash_helper PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../support)
set_target_properties(tavrin_store_crash_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

foreach(target test_core_cache test_core_database)
    if(TARGET ${target})
        add_dependencies(${target} tavrin_store_crash_helper)
        target_compile_definitions(${target} PRIVATE
            TAVRIN_STORE_CRASH_HELPER="$<TARGET_FILE:tavrin_store_crash_helper>")
    endif()
endforeach()
