# Shared helpers for the libraries, programs and tests of the suite.
#
# Every library globs the sources of its own folder (not of sub-folders), so adding a
# module never means editing a list. Each library exports only its own folder as an
# include path.

set(OXA_PCH_CORE "${CMAKE_SOURCE_DIR}/cmake/pch_core.h")
set(OXA_PCH_WIDGETS "${CMAKE_SOURCE_DIR}/cmake/pch_widgets.h")

function(oxa_common_options target)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH QT_NO_KEYWORDS)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# oxa_library(NAME [WIDGETS] LINKS lib...)
function(oxa_library name)
    cmake_parse_arguments(ARG "WIDGETS" "" "LINKS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
    file(GLOB _qrc CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    if(NOT _sources)
        # A layer whose modules have not arrived yet still links.
        set(_empty "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
        file(WRITE "${_empty}" "namespace { [[maybe_unused]] int emptyLayer = 0; }\n")
        set(_sources "${_empty}")
    endif()
    add_library(${name} STATIC ${_sources} ${_qrc})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    oxa_common_options(${name})
    if(ARG_WIDGETS)
        target_precompile_headers(${name} PRIVATE "${OXA_PCH_WIDGETS}")
    else()
        target_precompile_headers(${name} PRIVATE "${OXA_PCH_CORE}")
    endif()
    set_target_properties(${name} PROPERTIES AUTORCC ON)
endfunction()

# oxa_test(NAME [WIDGETS] LINKS lib...): one test executable from the *.cpp of the folder.
function(oxa_test name)
    cmake_parse_arguments(ARG "WIDGETS" "" "LINKS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_executable(${name} ${_sources})
    if(ARG_WIDGETS)
        target_link_libraries(${name} PRIVATE oxa_test_main_widgets)
        target_precompile_headers(${name} PRIVATE "${OXA_PCH_WIDGETS}")
    else()
        target_link_libraries(${name} PRIVATE oxa_test_main_core)
        target_precompile_headers(${name} PRIVATE "${OXA_PCH_CORE}")
    endif()
    target_link_libraries(${name} PRIVATE oxa_test_support ${ARG_LINKS} GTest::gtest GTest::gmock Qt6::Test)
    oxa_common_options(${name})
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300
        DISCOVERY_TIMEOUT 60)
endfunction()
