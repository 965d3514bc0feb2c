# Build helpers shared by every folder.

# tandrel_folder_files(<var> <folder> <pattern> [<library folder>])
# The files matching <pattern> in <folder> and its sub-folders, leaving out
# each sub-folder that is a library of its own: one whose counterpart under
# <library folder> (by default <folder> itself) holds a CMakeLists.txt.
function(tandrel_folder_files var folder pattern)
  set(library_folder ${folder})
  if(ARGC GREATER 3)
    set(library_folder ${ARGV3})
  endif()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/${pattern})
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${library_folder}/*/CMakeLists.txt)
  set(kept)
  foreach(file ${found})
    set(keep TRUE)
    foreach(own_list ${own_lists})
      get_filename_component(own_folder ${own_list} DIRECTORY)
      file(RELATIVE_PATH sub ${library_folder} ${own_folder})
      string(FIND "${file}" "${folder}/${sub}/" at)
      if(at EQUAL 0)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# tandrel_add_library(<name> [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [EXCLUDE file...]
#                     [LAYERS sub-folder...])
# One static library made of the *.cpp/*.h files of the calling folder and
# its sub-folders, but for a sub-folder with a CMakeLists.txt of its own
# (a library of its own). Headers are included by their path from the
# source root, e.g. "foundation/Log.h". LAYERS orders the sub-folders,
# lowest first: a file includes from its own sub-folder and lower ones
# only, and the files of the library's own folder from any. The libraries
# it links are those it may include from (tandrel_write_layers).
function(tandrel_add_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS;EXCLUDE;LAYERS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY TANDREL_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY TANDREL_LIBRARY_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY TANDREL_LIBRARY_LINKS_${name} ${ARG_PUBLIC_DEPS} ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL PROPERTY TANDREL_LIBRARY_LAYERS_${name} ${ARG_LAYERS})
  tandrel_folder_files(sources ${CMAKE_CURRENT_SOURCE_DIR} "*.cpp")
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    tandrel_folder_files(headers ${CMAKE_CURRENT_SOURCE_DIR} "*.h")
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  else()
    # A layer without code yet still takes part in the link graph.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# tandrel_write_layers(<file>)
# Writes what the include check reads, one line per library of
# tandrel_add_library: "<folder> | <folders of the libraries it links> |
# <its LAYERS>", e.g. "dbaccess | foundation platform/db platform/ssh |".
function(tandrel_write_layers file)
  get_property(libraries GLOBAL PROPERTY TANDREL_LIBRARIES)
  set(text "")
  foreach(library ${libraries})
    get_property(folder GLOBAL PROPERTY TANDREL_LIBRARY_FOLDER_${library})
    get_property(links GLOBAL PROPERTY TANDREL_LIBRARY_LINKS_${library})
    get_property(layers GLOBAL PROPERTY TANDREL_LIBRARY_LAYERS_${library})
    set(linked "")
    foreach(link ${links})
      if(link IN_LIST libraries)
        get_property(link_folder GLOBAL PROPERTY TANDREL_LIBRARY_FOLDER_${link})
        string(APPEND linked " ${link_folder}")
      endif()
    endforeach()
    string(REPLACE ";" " " layers "${layers}")
    string(APPEND text "${folder} |${linked} | ${layers}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
