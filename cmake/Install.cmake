# Install layout, relative so the tree works from any root (a package unpacked with `dpkg-deb -x` runs as is):
#   lib/tavrin/tavrin, lib/tavrin/tavrinctl   the executables
#   lib/tavrin/data/app<suffix>               the UI program, found beside the kiosk executable
#   bin/tavrin, bin/tavrinctl                 relative links to the executables
#   share/doc/tavrin/                         README and the commented settings file
include(GNUInstallDirs)

# Installing (and so `cpack`) takes the build as it is instead of building everything first: the package test
# packs the tree the suite runs on, and the tests and benchmarks are not part of the package anyway.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

if(WIN32)
    set(TAVRIN_INSTALL_PROGRAM_DIR .)
else()
    set(TAVRIN_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/tavrin)
endif()

# Only system libraries come from outside the tree; nothing of ours needs a search path.
set_target_properties(tavrin tavrinctl tavrin_app PROPERTIES INSTALL_RPATH "")

install(TARGETS tavrin tavrinctl RUNTIME DESTINATION ${TAVRIN_INSTALL_PROGRAM_DIR} COMPONENT kiosk)
install(TARGETS tavrin_app
    LIBRARY DESTINATION ${TAVRIN_INSTALL_PROGRAM_DIR}/data COMPONENT kiosk
    RUNTIME DESTINATION ${TAVRIN_INSTALL_PROGRAM_DIR}/data COMPONENT kiosk)

if(NOT WIN32)
    foreach(program tavrin tavrinctl)
        file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${TAVRIN_INSTALL_PROGRAM_DIR}/${program})
        install(CODE "
            set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
            get_filename_component(link_dir \"\${link}\" DIRECTORY)
            file(MAKE_DIRECTORY \"\${link_dir}\")
            file(CREATE_LINK \"${link_target}\" \"\${link}\" SYMBOLIC)
            message(STATUS \"Installing: \${link} -> ${link_target}\")"
            COMPONENT kiosk)
    endforeach()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/resources/tavrin.conf.example
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT kiosk)

if(NOT WIN32)
    # The kiosk session on boot; installed, not enabled (the README's set-up names the user first).
    install(FILES ${CMAKE_SOURCE_DIR}/resources/systemd/tavrin-kiosk.service
        DESTINATION lib/systemd/system COMPONENT kiosk)
endif()
