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
    set_property(GLOBAL APPEND PROPERTY VYX_SHARED_LIBRARIES ${name})
endfunction()

# Executables keep every library they are linked with, even one whose symbols they never
# name: libraries register their classes by ProgID when they are loaded.
function(vyx_keep_linked_libraries target)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
endfunction()

# Test and benchmark programs compile their files in batches of a few (a unity build): each
# batch parses the Qt, GoogleTest and program headers once and emits their inline code once,
# instead of once per file, which is most of a from-scratch build on few cores. The files of
# one program therefore share a translation unit: names at file scope (also in an unnamed
# namespace or declared static), using-directives and macros must not clash between the files
# of one program, in whichever batch they land (a file added to a program moves the files
# after it into other batches). -DVYX_UNITY_BATCH_SIZE=0 compiles each program as one batch
# and so shows every such clash at once. A file that cannot keep to that is taken out with
#     set_property(SOURCE <file> PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
# and -DVYX_UNITY_BUILD=OFF compiles every file on its own.
option(VYX_UNITY_BUILD "Compile the files of each test and benchmark program in batches" ON)
set(VYX_UNITY_BATCH_SIZE 16 CACHE STRING "Files per batch of a test or benchmark program")

function(vyx_unity_build target)
    if(VYX_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${VYX_UNITY_BATCH_SIZE})
        # A batch includes its files, so GCC takes each for a header and warns of every test
        # fixture in an unnamed namespace; in a file of its own that is no fault.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# The test programs' own code (cases, fixtures, helpers) is compiled without optimisation: it
# runs once per case and spends its time in the program's libraries, which keep the release
# flags, while optimising it took about half of a from-scratch build of the tests. The
# benchmarks keep the release flags: they measure speed.
set(VYX_TEST_OPTIMIZATION -O0 CACHE STRING "Optimisation of the test programs' own code")

function(vyx_test_code target)
    target_compile_options(${target} PRIVATE ${VYX_TEST_OPTIMIZATION})
endfunction()

# vyx_shared_test_source(<name> SOURCE <file> [LIBS <targets...>] [INCLUDES <folders...>]
#                        [DEFINITIONS <definitions...>] [KIND test|program])
# A file that many test or benchmark programs list among their sources (a company fixture, the
# benchmarks' main) compiled once, into the object library <name>: a program made by
# vyx_add_test or vyx_add_benchmark that lists the file links the library instead of
# compiling the file again. Its includes and definitions are the library's own.
function(vyx_shared_test_source name)
    cmake_parse_arguments(ARG "" "SOURCE;KIND" "LIBS;INCLUDES;DEFINITIONS" ${ARGN})
    if(NOT ARG_KIND)
        set(ARG_KIND test)
    endif()
    get_filename_component(path ${ARG_SOURCE} ABSOLUTE)
    add_library(${name} OBJECT ${path})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    vyx_warnings(${name})
    vyx_precompiled(${name} ${ARG_KIND})
    if(ARG_KIND STREQUAL test)
        vyx_test_code(${name})
    endif()
    set_property(GLOBAL PROPERTY VYX_SHARED_TEST_SOURCE_${path} ${name})
endfunction()

# Splits the sources of a test or benchmark program into those it compiles (<sources_var>) and
# the object libraries of vyx_shared_test_source that it links instead (<shared_var>).
function(vyx_split_shared_sources sources_var shared_var)
    set(own)
    set(shared)
    foreach(source IN LISTS ARGN)
        get_filename_component(path ${source} ABSOLUTE)
        get_property(library GLOBAL PROPERTY VYX_SHARED_TEST_SOURCE_${path})
        if(library)
            list(APPEND shared ${library})
        else()
            list(APPEND own ${source})
        endif()
    endforeach()
    set(${sources_var} ${own} PARENT_SCOPE)
    set(${shared_var} ${shared} PARENT_SCOPE)
endfunction()

# vyx_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per area, run under CTest. The shared test main starts a
# QApplication on the offscreen platform.
function(vyx_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    vyx_split_shared_sources(sources shared ${ARG_SOURCES})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE vyx_testsupport ${ARG_LIBS} ${shared})
    vyx_warnings(${name})
    vyx_precompiled(${name} test)
    vyx_test_code(${name})
    vyx_unity_build(${name})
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
    vyx_split_shared_sources(sources shared ${ARG_SOURCES})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS} ${shared})
    vyx_warnings(${name})
    vyx_precompiled(${name} program)
    vyx_unity_build(${name})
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
