# Product pictures come from the development back office's picture storage, run in-process on loopback.
if(TARGET test_app_features_scanner_view_widgets AND TARGET tavrin_backoffice_lib)
    target_link_libraries(test_app_features_scanner_view_widgets PRIVATE tavrin_backoffice_lib)
endif()
