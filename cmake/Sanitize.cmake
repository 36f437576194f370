# The Debug build (the one scripts/build and CI make) is compiled with AddressSanitizer and
# UndefinedBehaviorSanitizer, and every program and test built with it stops at its first
# report: a use after free, an overflow, a leak at exit or a call into a half-destroyed object
# fails the test that caused it.
#
# The checks go on every target through the global flags, so the shared precompiled headers are
# built with them as well (GCC takes a precompiled header only from a build with the same flags)
# and ccache keeps sanitized and plain objects apart by their flags. Every executable links
# SanitizerDefaults.cpp, which gives the runtime its options and the suppressions in
# cmake/sanitizer/: the same behaviour under ctest, under test discovery, and when a program is
# started by hand.
#
# The fuzz build (clang) keeps its own sanitizer flags, and Release builds (benchmarks) are not
# sanitized. Turn the checks off with -DOXA_SANITIZE=OFF.

if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(_sanitizeDefault ON)
else()
    set(_sanitizeDefault OFF)
endif()
option(OXA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ${_sanitizeDefault})

if(OXA_SANITIZE)
    # Undefined behaviour stays recoverable in the code so that the suppressions apply (a
    # check compiled not to recover ends the program even when suppressed); the runtime option
    # halt_on_error in SanitizerDefaults.cpp makes every report that is not suppressed fatal.
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # The executables of this build are linked at a fixed address: a position-independent test
    # program spends a fifth of its start-up relocating its own pointers, and ctest starts one
    # for every test.
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
    add_library(oxa_sanitizer_defaults OBJECT "${CMAKE_SOURCE_DIR}/cmake/sanitizer/SanitizerDefaults.cpp")
    target_compile_definitions(oxa_sanitizer_defaults PRIVATE
        OXA_SANITIZER_DIR="${CMAKE_SOURCE_DIR}/cmake/sanitizer")
endif()

# oxa_sanitize_executables(): every executable target defined so far links the sanitizer
# defaults; called once at the end of the top-level list, so a new program, test or benchmark
# needs no line of its own.
function(oxa_sanitize_executables)
    if(NOT OXA_SANITIZE)
        return()
    endif()
    set(_dirs "${CMAKE_SOURCE_DIR}")
    while(_dirs)
        list(POP_FRONT _dirs _dir)
        get_property(_subdirs DIRECTORY "${_dir}" PROPERTY SUBDIRECTORIES)
        list(APPEND _dirs ${_subdirs})
        get_property(_targets DIRECTORY "${_dir}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(_target IN LISTS _targets)
            get_target_property(_type ${_target} TYPE)
            if(_type STREQUAL "EXECUTABLE")
                target_link_libraries(${_target} PRIVATE oxa_sanitizer_defaults)
            endif()
        endforeach()
    endwhile()
endfunction()
