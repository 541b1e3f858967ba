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

# ca_library(NAME DIRS dirs... [OWN our libs...] [DEPS other libs...]):
# a static library of every source under DIRS; new files need no CMake edit.
# A layer with no sources yet is an interface library.
function(ca_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;OWN;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  ca_whole(own ${ARG_OWN})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${own} ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${own} ${ARG_DEPS})
  endif()
endfunction()

# Links our libraries (whole) into an executable.
function(ca_link target)
  ca_whole(own ${ARGN})
  target_link_libraries(${target} PRIVATE ${own})
endfunction()
