# The back-office tests run the server in-process and start its executable.
target_link_libraries(test_tools_backoffice PRIVATE tavrin_backoffice_lib Qt6::Network)
add_dependencies(test_tools_backoffice tavrin-backoffice)
