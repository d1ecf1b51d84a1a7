# The kiosk end to end: the real executable on a virtual display against the development back office.
if(TARGET tavrin AND TARGET tavrin-backoffice)
    add_test(NAME EndToEnd.SignInChooseCompanySetUpAndScan
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kiosk_e2e.sh ${CMAKE_BINARY_DIR}/bin ${CMAKE_SOURCE_DIR})
    set_tests_properties(EndToEnd.SignInChooseCompanySetUpAndScan PROPERTIES
        TIMEOUT 180 SKIP_REGULAR_EXPRESSION "skipped:")
endif()
