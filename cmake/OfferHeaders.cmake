# Each library and program offers exactly its own headers, under the paths the project
# includes them by (from the root: "organisation/model/organisation.h"), from a folder of its
# own in the build tree that holds links to them. A target sees only its own headers and
# those of what it links, so a model file that includes a window's, a page's or a tool's
# header does not compile. Tests and benchmarks, above every layer, see the whole tree.

# Links TARGET's headers into build/headers/TARGET and puts that folder on its include path
# (and on the path of whatever links it, for a library).
function(ct_offer_headers target root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "UTILITY")
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  set(stage "${CMAKE_BINARY_DIR}/headers/${target}")
  file(REMOVE_RECURSE "${stage}")
  set(headers)
  foreach(property SOURCES INTERFACE_SOURCES)
    get_target_property(sources ${target} ${property})
    if(sources)
      list(APPEND headers ${sources})
    endif()
  endforeach()
  list(FILTER headers INCLUDE REGEX "\\.h$")
  list(REMOVE_DUPLICATES headers)
  foreach(header IN LISTS headers)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    cmake_path(IS_PREFIX root "${absolute}" NORMALIZE inside)
    if(NOT inside)
      continue()  # a generated header, offered by its own include directory
    endif()
    cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY "${root}" OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH folder)
    file(MAKE_DIRECTORY "${stage}/${folder}")
    file(CREATE_LINK "${absolute}" "${stage}/${relative}" SYMBOLIC)
  endforeach()
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${stage}")
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${stage}")
  else()
    target_include_directories(${target} PUBLIC "${stage}")
  endif()
endfunction()

# Offers the headers of every target made in FOLDER and the folders below it, but for those
# in or below the folders named in EXCEPT.
function(ct_offer_headers_below folder root)
  cmake_parse_arguments(O "" "" "EXCEPT" ${ARGN})
  foreach(excepted IN LISTS O_EXCEPT)
    cmake_path(IS_PREFIX excepted "${folder}" NORMALIZE below)
    if(below)
      return()
    endif()
  endforeach()
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    ct_offer_headers(${target} "${root}")
  endforeach()
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    ct_offer_headers_below("${subfolder}" "${root}" EXCEPT ${O_EXCEPT})
  endforeach()
endfunction()
