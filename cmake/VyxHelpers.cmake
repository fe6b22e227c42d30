# Shared build conventions of the project.

# Warnings for our own code. Qt and other outside headers come in as system includes.
function(vyx_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# vyx_add_shared_library(<name> <sources...>)
# A shared library with hidden visibility and a generated export header
# (<name>_export.h with the macro <NAME>_EXPORT). Its folder is its include root.
function(vyx_add_shared_library name)
    add_library(${name} SHARED ${ARGN})
    string(TOLOWER ${name} lower)
    string(TOUPPER ${name} upper)
    generate_export_header(${name}
        BASE_NAME ${upper}
        EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/${lower}_export.h)
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${name} PUBLIC
        ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_BINARY_DIR})
    vyx_warnings(${name})
    vyx_precompiled(${name} library)
endfunction()

# Executables keep every library they are linked with, even one whose symbols they never
# name: libraries register their classes by ProgID when they are loaded.
function(vyx_keep_linked_libraries target)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
endfunction()

# vyx_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per area, run under CTest. The shared test main starts a
# QApplication on the offscreen platform.
function(vyx_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vyx_testsupport ${ARG_LIBS})
    vyx_warnings(${name})
    vyx_precompiled(${name} test)
    vyx_keep_linked_libraries(${name})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   TIMEOUT 300)
endfunction()

# vyx_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# Built with everything else, run only by scripts/bench.sh. Names start with "bench_".
function(vyx_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
    vyx_warnings(${name})
    vyx_precompiled(${name} program)
    vyx_keep_linked_libraries(${name})
endfunction()

# Adds the listed sub-folders that exist. Folders arrive with the subsystems that fill
# them; the list is fixed by the project layout.
function(vyx_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/VyxPrecompiled.cmake)
