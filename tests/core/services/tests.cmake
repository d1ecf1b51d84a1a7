# The service tests talk to the development back office, run in-process on the test's own event loop.
if(TARGET test_core_services AND TARGET tavrin_backoffice_lib)
    target_link_libraries(test_core_services PRIVATE tavrin_backoffice_lib)
endif()
