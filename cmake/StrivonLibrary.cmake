# strivon_library(<name> [PCH core|widgets] [DEPS <targets>...])
# Builds every .cpp/.h of the calling folder into the static library <name>,
# with the precompiled headers of that level (core by default).
# A folder without sources yet gives an interface library, so the layout and its
# dependency order exist before the first code arrives.
function(strivon_library name)
    cmake_parse_arguments(ARG "" "PCH" "DEPS" ${ARGN})
    if(NOT ARG_PCH)
        set(ARG_PCH core)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    strivon_precompile(${name} ${ARG_PCH})
endfunction()
