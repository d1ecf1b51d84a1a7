# The sign-in screen signs in against the development back office, run in-process on the test's own event loop.
if(TARGET test_app_features_auth_view AND TARGET tavrin_backoffice_lib)
    target_link_libraries(test_app_features_auth_view PRIVATE tavrin_backoffice_lib)
    target_include_directories(test_app_features_auth_view PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../../../core/services)
endif()
