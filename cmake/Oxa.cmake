# Shared helpers for the libraries, programs and tests of the suite.
#
# Every library globs the sources of its own folder (not of sub-folders), so adding a
# module never means editing a list. Each library exports only its own folder as an
# include path.

set(OXA_PCH_CORE "${CMAKE_SOURCE_DIR}/cmake/pch_core.h")
set(OXA_PCH_WIDGETS "${CMAKE_SOURCE_DIR}/cmake/pch_widgets.h")
set(OXA_PCH_TEST_CORE "${CMAKE_SOURCE_DIR}/cmake/pch_test_core.h")
set(OXA_PCH_TEST_WIDGETS "${CMAKE_SOURCE_DIR}/cmake/pch_test_widgets.h")

function(oxa_common_options target)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH QT_NO_KEYWORDS)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # A batch includes its sources into one file, so GCC takes a test fixture in an unnamed
        # namespace for one a header declares and warns about every test derived from it.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# Each kind of target (library or test, with or without widgets) shares one precompiled header,
# built once by a small target of its own: a precompiled header is large on disk and slow to
# build, so one per target would cost both many times over.
# oxa_precompiled_header(KIND LINKS lib...): KIND is core, widgets, test_core or test_widgets;
# LINKS gives the compile settings the targets of that kind have in common.
function(oxa_precompiled_header kind)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    set(_pch oxa_pch_${kind})
    string(TOUPPER "${kind}" _upper)
    set(_source "${CMAKE_CURRENT_BINARY_DIR}/${_pch}.cpp")
    if(NOT EXISTS "${_source}")
        file(WRITE "${_source}" "namespace { [[maybe_unused]] int precompiledHeaderOnly = 0; }\n")
    endif()
    add_library(${_pch} STATIC "${_source}")
    set_target_properties(${_pch} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${_pch} PRIVATE ${ARG_LINKS})
    oxa_common_options(${_pch})
    target_precompile_headers(${_pch} PRIVATE "${OXA_PCH_${_upper}}")
endfunction()

# oxa_use_pch(TARGET KIND): the target compiles with the shared header of its kind. The compiler
# takes a precompiled header only where the macros it was built with are defined alike, so the
# target gets the Qt modules of its kind too.
function(oxa_use_pch target kind)
    target_precompile_headers(${target} REUSE_FROM oxa_pch_${kind})
    if(kind MATCHES "widgets")
        target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
    else()
        target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui)
    endif()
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
        oxa_use_pch(${name} widgets)
    else()
        oxa_use_pch(${name} core)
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
        oxa_use_pch(${name} test_widgets)
    else()
        target_link_libraries(${name} PRIVATE oxa_test_main_core)
        oxa_use_pch(${name} test_core)
    endif()
    target_link_libraries(${name} PRIVATE oxa_test_support ${ARG_LINKS} GTest::gtest GTest::gmock Qt6::Test)
    oxa_common_options(${name})
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300
        DISCOVERY_TIMEOUT 60)
endfunction()
