# Helper programs that the tests start as other processes: one the crash tests kill with SIGKILL in the
# middle of a write, one that writes the catalogue beside the test's own connection.
add_executable(tavrin_store_crash_helper ${CMAKE_CURRENT_LIST_DIR}/helper/StoreCrashHelper.cpp)
add_executable(tavrin_index_writer_helper ${CMAKE_CURRENT_LIST_DIR}/helper/IndexWriterHelper.cpp)
foreach(helper tavrin_store_crash_helper tavrin_index_writer_helper)
    target_link_libraries(${helper} PRIVATE tavrin_core tavrin_warnings)
    target_include_directories(${helper} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../support)
    set_target_properties(${helper} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endforeach()

foreach(target test_core_cache test_core_database test_core_database_lookup)
    if(TARGET ${target})
        add_dependencies(${target} tavrin_store_crash_helper tavrin_index_writer_helper)
        target_compile_definitions(${target} PRIVATE
            TAVRIN_STORE_CRASH_HELPER="$<TARGET_FILE:tavrin_store_crash_helper>"
            TAVRIN_INDEX_WRITER_HELPER="$<TARGET_FILE:tavrin_index_writer_helper>")
    endif()
endforeach()
