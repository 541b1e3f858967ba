# Component types register themselves from static initialisers, so our own
# static libraries are always linked whole; otherwise the linker would drop
# the registrations nobody calls.
function(ca_whole out)
  set(items)
  foreach(lib IN LISTS ARGN)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND items ${lib})  # a layer with no sources yet
    else()
      list(APPEND items "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endif()
  endforeach()
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# A layer's include folder: links to its own source folders and to those of
# the layers below it, and nothing else, so that an include of a layer above
# does not compile. ca_include_view(NAME folders...) makes it; the path is
# ${CMAKE_BINARY_DIR}/include/NAME.
function(ca_include_view name)
  set(view ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${view})
  foreach(dir IN LISTS ARGN)
    if(NOT IS_SYMLINK ${view}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# ca_library(NAME DIRS dirs... [SEES folders of lower layers...] [EXCLUDE file names...]
#            [OWN our libs...] [DEPS other libs...]):
# a static library of every source under DIRS but those named in EXCLUDE; new files need no CMake edit.
# Its sources and its users see DIRS and SEES only. A layer with no sources
# yet is an interface library.
function(ca_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;SEES;EXCLUDE;OWN;DEPS" ${ARGN})
  ca_include_view(${name} ${ARG_DIRS} ${ARG_SEES})
  set(view ${CMAKE_BINARY_DIR}/include/${name})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${file}$")
  endforeach()
  ca_whole(own ${ARG_OWN})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${own} ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${own} ${ARG_DEPS})
  endif()
endfunction()

# Links our libraries (whole) into an executable.
function(ca_link target)
  ca_whole(own ${ARGN})
  target_link_libraries(${target} PRIVATE ${own})
endfunction()
