# One version for every program: the project version plus the commit it was built from, as
# "1.0.0.1 (3f2a9c1d07)". The commit is read at every build, so a rebuild after a commit names the new one;
# the generated file changes only when the text does, so nothing else is rebuilt.
set(TAVRIN_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/BuildVersion.cpp)
add_custom_target(tavrin_version_source
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${TAVRIN_VERSION_SOURCE}
            -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/WriteVersion.cmake
    BYPRODUCTS ${TAVRIN_VERSION_SOURCE}
    COMMENT "Reading the build's commit"
    VERBATIM)
add_library(tavrin_version STATIC ${TAVRIN_VERSION_SOURCE})
add_dependencies(tavrin_version tavrin_version_source)
target_include_directories(tavrin_version PUBLIC ${CMAKE_SOURCE_DIR}/src)
