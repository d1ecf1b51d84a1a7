# The embedded fonts are drawn whatever the machine has: the font tests run again under a font configuration
# whose "monospace" and "sans-serif" are other faces, and under one that holds no machine fonts at all.
if(TARGET test_app_theme AND NOT CMAKE_CROSSCOMPILING)
    foreach(conf other-machine-fonts no-machine-fonts)
        add_test(NAME BundledFonts.with-${conf} COMMAND test_app_theme --gtest_filter=BundledFonts.*)
        set_tests_properties(BundledFonts.with-${conf} PROPERTIES TIMEOUT 120 ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${CMAKE_CURRENT_LIST_DIR}/${conf}.conf")
    endforeach()
endif()
