# libFuzzer target over the wire-record readers, plus a bounded smoke run as a test. The main build uses g++, so the
# fuzzer is compiled by clang++ directly from the wire-record sources and linked against the same Qt Core library.
find_program(TAVRIN_CLANGXX NAMES clang++ clang++-14)
if(NOT TAVRIN_CLANGXX)
    message(STATUS "clang++ not found: wire-record fuzzer not built")
    return()
endif()

set(TAVRIN_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(TAVRIN_FUZZ_BINARY ${CMAKE_BINARY_DIR}/bin/fuzz_wire_records)
set(TAVRIN_FUZZ_FLAGS -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
set(TAVRIN_FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/fuzz/fuzz_wire_records.cpp)
foreach(unit WireFormatError WireCodec WireEventReader JsonEventScanner SubeModel FirmalarModel PreLoginResponseModel LoginResponseModel
             ProductDocumentModel ProductAltBirimModel ProductRecordsModel SyncRecordsModel
             SynchronizationResponseModel)
    list(APPEND TAVRIN_FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/src/core/models/${unit}.cpp)
endforeach()

set(TAVRIN_FUZZ_QT_INCLUDES "$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>")
set(TAVRIN_FUZZ_OBJECTS "")
foreach(source ${TAVRIN_FUZZ_SOURCES})
    get_filename_component(stem ${source} NAME_WE)
    set(object ${TAVRIN_FUZZ_DIR}/${stem}.o)
    add_custom_command(OUTPUT ${object}
        COMMAND ${TAVRIN_CLANGXX} ${TAVRIN_FUZZ_FLAGS} -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_SOURCE_DIR}/tests/support
                "-I$<JOIN:${TAVRIN_FUZZ_QT_INCLUDES},;-I>" -MD -MF ${object}.d -c ${source} -o ${object}
        DEPENDS ${source}
        DEPFILE ${object}.d
        COMMENT "Building fuzz object ${stem}.o"
        COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND TAVRIN_FUZZ_OBJECTS ${object})
endforeach()

add_custom_command(OUTPUT ${TAVRIN_FUZZ_BINARY}
    COMMAND ${TAVRIN_CLANGXX} ${TAVRIN_FUZZ_FLAGS} ${TAVRIN_FUZZ_OBJECTS} $<TARGET_LINKER_FILE:Qt6::Core>
            -o ${TAVRIN_FUZZ_BINARY}
    DEPENDS ${TAVRIN_FUZZ_OBJECTS}
    COMMENT "Linking fuzz_wire_records"
    VERBATIM)
add_custom_target(fuzz_wire_records ALL DEPENDS ${TAVRIN_FUZZ_BINARY})

# New inputs go to a scratch corpus in the build tree; the committed seeds are only read.
file(MAKE_DIRECTORY ${TAVRIN_FUZZ_DIR}/corpus ${TAVRIN_FUZZ_DIR}/artifacts)
add_test(NAME wire_records_fuzz_smoke
    COMMAND ${TAVRIN_FUZZ_BINARY} -runs=20000 -max_total_time=60 -artifact_prefix=${TAVRIN_FUZZ_DIR}/artifacts/
            ${TAVRIN_FUZZ_DIR}/corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus
    WORKING_DIRECTORY ${TAVRIN_FUZZ_DIR})
set_tests_properties(wire_records_fuzz_smoke PROPERTIES TIMEOUT 180 LABELS fuzz)
