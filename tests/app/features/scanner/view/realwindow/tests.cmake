# The kiosk screen in a real window, started by the real-window test as a process of its own under Xvfb.
add_executable(tavrin_kiosk_window_helper ${CMAKE_CURRENT_LIST_DIR}/helper/KioskWindowHelper.cpp)
target_link_libraries(tavrin_kiosk_window_helper PRIVATE tavrin_app_static tavrin_warnings)
target_include_directories(tavrin_kiosk_window_helper PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../../../../support)
set_target_properties(tavrin_kiosk_window_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
if(TARGET test_app_features_scanner_view_realwindow)
    add_dependencies(test_app_features_scanner_view_realwindow tavrin_kiosk_window_helper)
    # The second case runs the real executable with the UI program beside it.
    if(TARGET tavrin AND TARGET tavrin_app)
        add_dependencies(test_app_features_scanner_view_realwindow tavrin tavrin_app)
    endif()
    # The operator command line runs beside the open window.
    if(TARGET tavrinctl)
        add_dependencies(test_app_features_scanner_view_realwindow tavrinctl)
    endif()
    target_compile_definitions(test_app_features_scanner_view_realwindow PRIVATE
        TAVRIN_KIOSK_WINDOW_HELPER="$<TARGET_FILE:tavrin_kiosk_window_helper>")
    if(TARGET tavrin_backoffice_lib)
        target_link_libraries(test_app_features_scanner_view_realwindow PRIVATE tavrin_backoffice_lib)
    endif()
endif()
