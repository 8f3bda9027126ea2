# SPDX-License-Identifier: GPL-2.0-or-later
# Each library is one folder of src/ and names the libraries it uses. Every library finds
# headers from src/ as "folder/header.h"; which folders a library may include from is what
# it uses, directly or through the libraries it uses, and a check under CTest holds the
# sources to that (see check_layering.cmake).

# kestrova_library(<name> <folder> SOURCES <files>... [USES <libraries>...]
#                  [PRIVATE_USES <targets>...])
# USES are Kestrova libraries whose headers this library's own headers or sources include;
# PRIVATE_USES are other targets (system libraries, Qt modules) linked privately.
function(kestrova_library name folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES;PRIVATE_USES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE_USES})
    set(sources)
    foreach(source ${ARG_SOURCES})
        get_filename_component(source ${source} ABSOLUTE)
        list(APPEND sources ${source})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY KESTROVA_LIBRARIES ${name})
    set_property(GLOBAL PROPERTY KESTROVA_${name}_FOLDER ${folder})
    set_property(GLOBAL PROPERTY KESTROVA_${name}_USES ${ARG_USES})
    set_property(GLOBAL PROPERTY KESTROVA_${name}_SOURCES ${sources})
    # Only a library that links the toolkit may include its headers.
    set(toolkit OFF)
    foreach(target ${ARG_USES} ${ARG_PRIVATE_USES})
        if(target MATCHES "^Qt6::")
            set(toolkit ON)
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY KESTROVA_${name}_TOOLKIT ${toolkit})
endfunction()

# The folders name may include from: its own and those of every library it uses.
function(_kestrova_reachable_folders name out)
    get_property(folder GLOBAL PROPERTY KESTROVA_${name}_FOLDER)
    set(folders ${folder})
    get_property(uses GLOBAL PROPERTY KESTROVA_${name}_USES)
    get_property(libraries GLOBAL PROPERTY KESTROVA_LIBRARIES)
    foreach(used ${uses})
        if(used IN_LIST libraries)
            _kestrova_reachable_folders(${used} used_folders)
            list(APPEND folders ${used_folders})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Writes what each library may include and adds the test that checks it.
function(kestrova_add_layering_test)
    set(rules "")
    get_property(libraries GLOBAL PROPERTY KESTROVA_LIBRARIES)
    foreach(name ${libraries})
        get_property(folder GLOBAL PROPERTY KESTROVA_${name}_FOLDER)
        get_property(sources GLOBAL PROPERTY KESTROVA_${name}_SOURCES)
        get_property(toolkit GLOBAL PROPERTY KESTROVA_${name}_TOOLKIT)
        _kestrova_reachable_folders(${name} folders)
        list(JOIN folders "," folders)
        list(JOIN sources "," sources)
        string(APPEND rules "${name}|${folder}|${folders}|${toolkit}|${sources}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/layering.txt "${rules}")
    add_test(NAME layering
        COMMAND ${CMAKE_COMMAND} -DRULES=${CMAKE_BINARY_DIR}/layering.txt
                -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
                -P ${PROJECT_SOURCE_DIR}/cmake/check_layering.cmake)
endfunction()
