# Helpers shared by every folder: one static library per folder, one test
# executable per test folder, warnings as errors on CI.

set(TESSARIN_WARNINGS -Wall -Wextra -Wpedantic)
# g++ 12 reports -Wrestrict falsely on "literal" + std::string at -O2 (a known
# g++ 12 fault, mended in 13); the warning is useless there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND TESSARIN_WARNINGS -Wno-restrict)
endif()
if(DEFINED ENV{CI})
    list(APPEND TESSARIN_WARNINGS -Werror)
endif()

# g++ (12 to 14 at least: GCC bug 105616) at -O1 with -fsanitize=address warns
# that std::regex's compiler "may use uninitialized" a std::function while it
# moves an NFA state. False: each state it warns of is built on the line
# before with an opcode other than "match", and the move reads the
# std::function only for "match". Silenced for the files that use std::regex,
# in the sanitizer build only.
function(tessarin_uses_std_regex)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-maybe-uninitialized)
    endif()
endfunction()

set_property(GLOBAL PROPERTY TESSARIN_LOGIC_TARGETS "")
set_property(GLOBAL PROPERTY TESSARIN_PROGRAM_TARGETS "")

# While several people work in one tree, a CMakeLists may name a file that is
# not written yet. Outside CI such a target is skipped with a warning so the
# rest of the tree still configures; on CI it is an error.
function(_tessarin_sources_present name out)
    set(ok TRUE)
    foreach(src IN LISTS ARGN)
        if(IS_ABSOLUTE "${src}")
            set(path "${src}")
        else()
            set(path "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
        endif()
        if(NOT src MATCHES "^\\$<" AND NOT EXISTS "${path}")
            if(DEFINED ENV{CI})
                message(FATAL_ERROR "${name}: missing source ${src}")
            endif()
            message(WARNING "${name} skipped: missing source ${src}")
            set(ok FALSE)
        endif()
    endforeach()
    if(NOT ARGN)
        message(WARNING "${name} skipped: no sources")
        set(ok FALSE)
    endif()
    set(${out} ${ok} PARENT_SCOPE)
endfunction()

# Parses SOURCES/DEPS into ARG_SOURCES/ARG_DEPS and leaves the calling
# function when a source is missing (a macro, so return() leaves the caller).
macro(_tessarin_target_args name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    _tessarin_sources_present(${name} _ok ${ARG_SOURCES})
    if(NOT _ok)
        return()
    endif()
endmacro()

function(_tessarin_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    _tessarin_common(${name})
endfunction()

function(_tessarin_common target)
    target_compile_options(${target} PRIVATE ${TESSARIN_WARNINGS})
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS
                                                 TESSARIN_VERSION="${PROJECT_VERSION}")
endfunction()

# A logic library: plain C++ (Qt Core/Network at most). It may not link
# Qt6::Widgets or any window library; tessarin_check_layering() enforces it,
# and without the Widgets include path a stray #include <QWidget> fails to build.
function(tessarin_logic_library name)
    _tessarin_target_args(${name} ${ARGN})
    _tessarin_library(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY TESSARIN_LOGIC_TARGETS ${name})
    set_property(GLOBAL APPEND PROPERTY TESSARIN_PROGRAM_TARGETS ${name})
endfunction()

# A window library: Qt Widgets allowed.
function(tessarin_ui_library name)
    _tessarin_target_args(${name} ${ARGN})
    _tessarin_library(${name} ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY TESSARIN_PROGRAM_TARGETS ${name})
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
endfunction()

# A GoogleTest executable for logic code, registered with ctest.
function(tessarin_gtest name)
    _tessarin_target_args(${name} ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    _tessarin_common(${name})
    # Parameter values stay out of test names: some print as raw bytes.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A Qt Test executable for windows, run on the offscreen platform.
function(tessarin_qtest name)
    _tessarin_target_args(${name} ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test Qt6::Widgets)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    _tessarin_common(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSARIN_SCREENSHOTS=${PROJECT_BINARY_DIR}/screenshots"
        TIMEOUT 300)
endfunction()

# A Google Benchmark executable (not run by ctest).
function(tessarin_benchmark name)
    _tessarin_target_args(${name} ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    _tessarin_common(${name})
endfunction()

include(GoogleTest)

function(_tessarin_collect_links target out)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue cur)
        if(cur IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${cur})
        if(TARGET ${cur})
            get_target_property(aliased ${cur} ALIASED_TARGET)
            if(aliased)
                list(APPEND queue ${aliased})
            endif()
            get_target_property(libs ${cur} INTERFACE_LINK_LIBRARIES)
            if(libs)
                list(APPEND queue ${libs})
            endif()
            get_target_property(type ${cur} TYPE)
            if(NOT type STREQUAL "INTERFACE_LIBRARY")
                get_target_property(libs2 ${cur} LINK_LIBRARIES)
                if(libs2)
                    list(APPEND queue ${libs2})
                endif()
            endif()
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Logic never depends on windows, and the shared window kit (uikit) depends
# on nothing of the program, so every window folder can use it without a circle.
function(tessarin_check_layering)
    get_property(program GLOBAL PROPERTY TESSARIN_PROGRAM_TARGETS)
    if(TARGET uikit)
        _tessarin_collect_links(uikit kit)
        foreach(dep IN LISTS kit)
            if(NOT dep STREQUAL "uikit" AND dep IN_LIST program)
                message(FATAL_ERROR "uikit must not depend on '${dep}'")
            endif()
        endforeach()
    endif()
    get_property(logic GLOBAL PROPERTY TESSARIN_LOGIC_TARGETS)
    foreach(t IN LISTS logic)
        _tessarin_collect_links(${t} all)
        foreach(dep IN LISTS all)
            if(dep MATCHES "Qt6::Widgets|Qt::Widgets|Qt6Widgets|_ui$|^uikit$|^app$")
                message(FATAL_ERROR "logic library '${t}' must not depend on '${dep}'")
            endif()
        endforeach()
    endforeach()
endfunction()
