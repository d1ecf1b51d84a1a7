# The command line runs as a child process against a spawned back office.
if(TARGET test_tools_tavrinctl)
    add_dependencies(test_tools_tavrinctl tavrinctl tavrin-backoffice)
    target_link_libraries(test_tools_tavrinctl PRIVATE tavrin_backoffice_lib SQLite::SQLite3)
endif()
