# The screenshots show product pictures served by the development back office's picture storage on loopback.
if(TARGET test_app_features_scanner_view AND TARGET tavrin_backoffice_lib)
    target_link_libraries(test_app_features_scanner_view PRIVATE tavrin_backoffice_lib)
endif()
