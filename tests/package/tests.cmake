# The Debian package: built by CPack from this build, unpacked into a throw-away root and run from there.
find_program(TAVRIN_DPKG_DEB dpkg-deb)
if(TAVRIN_DPKG_DEB AND TARGET tavrin AND TARGET tavrinctl)
    add_test(NAME Package.UnpackedKioskAndCommandLineRun
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    set_tests_properties(Package.UnpackedKioskAndCommandLineRun PROPERTIES
        TIMEOUT 600 SKIP_REGULAR_EXPRESSION "skipped:")
endif()
