# The Debian package: built by CPack from this build, unpacked into a throw-away root and run from there.
find_program(TAVRIN_DPKG_DEB dpkg-deb)
if(TAVRIN_DPKG_DEB AND TARGET tavrin AND TARGET tavrinctl)
    add_test(NAME Package.UnpackedKioskAndCommandLineRun
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    set_tests_properties(Package.UnpackedKioskAndCommandLineRun PROPERTIES
        TIMEOUT 600 SKIP_REGULAR_EXPRESSION "skipped:")
endif()

# The systemd unit's kiosk session comes back after kill -9 of the kiosk (cage on a headless output, the unit's
# Restart and RestartSec followed by a small supervisor); skipped without cage, Xwayland or qt6-wayland.
if(TARGET tavrin AND TARGET tavrinctl AND TARGET tavrin-backoffice)
    add_test(NAME Package.KioskSessionComesBackAfterACrash
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kiosk_restart_test.sh ${CMAKE_BINARY_DIR}
                ${CMAKE_SOURCE_DIR}/resources/systemd/tavrin-kiosk.service)
    set_tests_properties(Package.KioskSessionComesBackAfterACrash PROPERTIES
        TIMEOUT 120 SKIP_REGULAR_EXPRESSION "skipped:")
endif()
