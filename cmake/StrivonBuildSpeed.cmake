# What keeps the build short on a small machine, without changing what is built:
# - ccache in front of the compiler when it is installed (scripts/setup.sh
#   installs it), unless the caller chose a launcher;
# - debug information in .dwo files beside the objects (-gsplit-dwarf), so the
#   linker does not copy it into every executable;
# - lld as the linker when it is installed (it links the test executables
#   several times faster than the default linker);
# - precompiled headers: strivon_precompile(<target> core|widgets)
#   gives a target the Qt and standard headers its sources use most.

# The cache is shared by every clone of the project on the machine: paths
# below the source folder are hashed relative to it, and precompiled headers
# are cached as ccache's manual asks. Without its inode cache and depend
# mode, ccache would hash each 150 MB precompiled header again, or run the
# preprocessor, for every file: a first build would take half as long again.
find_program(STRIVON_CCACHE ccache)
if(STRIVON_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_INODECACHE=1 CCACHE_DEPEND=1 ${STRIVON_CCACHE})
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
    find_program(STRIVON_LLD ld.lld)
    if(STRIVON_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

option(STRIVON_PCH "Precompiled headers" ON)

set(STRIVON_PCH_CORE <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QLocale>
    <QObject> <QString> <QStringList> <QVariant> <algorithm> <cmath> <cstdint> <functional>
    <memory> <optional> <vector>)
set(STRIVON_PCH_WIDGETS ${STRIVON_PCH_CORE} <QColor> <QFont> <QImage> <QPainter> <QApplication>
    <QMouseEvent> <QWidget>)

# The first target of a level builds its precompiled header; the others of
# that level reuse it rather than build the same one again (each takes about
# as long as ten small files). A target adds its own Qt modules and
# definitions to those of the first, which leaves the header usable to GCC
# (clang, stricter about definitions, builds one per target).
function(strivon_precompile target level)
    if(NOT STRIVON_PCH)
        return()
    endif()
    string(TOUPPER ${level} level)
    get_property(owner GLOBAL PROPERTY STRIVON_PCH_OWNER_${level})
    if(owner AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${STRIVON_PCH_${level}})
        set_property(GLOBAL PROPERTY STRIVON_PCH_OWNER_${level} ${target})
    endif()
endfunction()
