# The price-check state holder's tests run the development back office in-process, on the test's own event loop.
if(TARGET test_core_features_scanner AND TARGET tavrin_backoffice_lib)
    target_link_libraries(test_core_features_scanner PRIVATE tavrin_backoffice_lib)
endif()
