# The dumpability test starts the real kiosk and the operator command line.
if(TARGET test_core_utils)
    add_dependencies(test_core_utils tavrin tavrin_app tavrinctl)
endif()
