# Precompiled headers: the standard and Qt headers that nearly every file includes are
# compiled once per kind of target and reused by every target of that kind, instead of being
# parsed again in each of several hundred files.
#
# A precompiled header is only valid for a file compiled with the same options and with every
# macro that was defined when it was made. The hosts below therefore see the Qt include
# folders but none of the QT_*_LIB macros (which only QtTest reads), so that a target linking
# only Qt Core can use them as well as one linking Qt Widgets; -Werror=invalid-pch turns a
# mismatch into a build error instead of a silently slow build.
#
# A precompiled header holds the absolute paths of the tree it was made in, so ccache cannot
# share it between two checkouts of the project. Several checkouts that build side by side
# (one per branch) therefore turn it off with -DVYX_PRECOMPILED=OFF: each file then parses its
# headers again, but ccache serves the files that one checkout compiled to every other one.
option(VYX_PRECOMPILED "Compile the common headers once per kind of target" ON)

set(VYX_PRECOMPILED_HEADERS
    <algorithm> <functional> <memory> <optional> <string> <vector>
    <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
    <QList> <QLoggingCategory> <QObject> <QString> <QStringList> <QVariant>
    <QApplication> <QCheckBox> <QDialog> <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton>
    <QVBoxLayout> <QWidget>)

function(vyx_precompiled_host name)
    cmake_parse_arguments(ARG "HIDDEN" "" "HEADERS;LIBS" ${ARGN})
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHost.cpp)
    target_include_directories(${name} SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
    target_compile_options(${name} PRIVATE -fPIC)
    if(ARG_HIDDEN)
        set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
    target_precompile_headers(${name} PRIVATE ${VYX_PRECOMPILED_HEADERS} ${ARG_HEADERS})
    vyx_warnings(${name})
endfunction()

# Shared libraries (hidden visibility), the program's code and tools, and the tests (with
# GoogleTest besides).
if(VYX_PRECOMPILED)
vyx_precompiled_host(vyx_pch_library HIDDEN)
vyx_precompiled_host(vyx_pch_program)
vyx_precompiled_host(vyx_pch_test HEADERS <gtest/gtest.h> <gmock/gmock.h> LIBS GTest::gtest GTest::gmock)
vyx_test_code(vyx_pch_test)
endif()

# vyx_precompiled(<target> library|program|test)
function(vyx_precompiled target kind)
    if(NOT VYX_PRECOMPILED)
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM vyx_pch_${kind})
    target_compile_options(${target} PRIVATE -Werror=invalid-pch)
endfunction()
