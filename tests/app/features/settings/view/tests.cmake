# The test-mode and reset tests run against the development back office in-process, on a signed-in terminal
# with a downloaded catalogue (the synchronization tests' fixture).
if(TARGET test_app_features_settings_view AND TARGET tavrin_backoffice_lib)
    target_link_libraries(test_app_features_settings_view PRIVATE tavrin_backoffice_lib)
    target_sources(test_app_features_settings_view PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/../../../../core/services/sync/SyncFixture.cpp)
    target_include_directories(test_app_features_settings_view PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/../../../../core/services ${CMAKE_CURRENT_LIST_DIR}/../../../../core/services/sync)
endif()
