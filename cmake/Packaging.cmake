# The Debian package: `cpack -G DEB` in the build folder gives tavrin_<version>_<arch>.deb with the kiosk,
# tavrinctl and the documentation. It depends on run-time libraries only; dpkg-shlibdeps finds those the
# executables link, the list below adds what Qt and the sound library load at run time.
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VENDOR "Tavrin")
set(CPACK_PACKAGE_CONTACT "Tavrin <kiosk@tavrin.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Self-service price-check kiosk for retail stores")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows name, price, unit and picture of a scanned product from a local copy of the store's catalogue, "
    "kept up to date from the back office. Includes tavrinctl, the operator command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL kiosk)
set(CPACK_DEB_COMPONENT_INSTALL OFF)

find_program(TAVRIN_DPKG dpkg)
if(TAVRIN_DPKG)
    execute_process(COMMAND ${TAVRIN_DPKG} --print-architecture
        OUTPUT_VARIABLE TAVRIN_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    set(TAVRIN_DEB_ARCH amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TAVRIN_DEB_ARCH})
set(CPACK_DEBIAN_FILE_NAME "tavrin_${PROJECT_VERSION}_${TAVRIN_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins (offscreen, xcb, wayland) and the feedback sounds are loaded, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, sound-theme-freedesktop")
# The kiosk session of the systemd unit: cage and Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, cage, xwayland, qt6-wayland")

include(CPack)
