# Checks that every folder under SRC_DIR includes, and every library links, only from itself and
# the layers below it:
#
#   platform  <-  control  <-  place, entry, ephemeris, report, wheel  <-  program  <-  app
#
# The chartwheel draws the report's aspects, so wheel may also include from report; the dialog
# takes a named place's fields, so entry may also include from place. The casebook turns a
# chart into a kept record and back through the dialog's checks and the calendar, so it sits
# above place, entry and ephemeris and below program and app. grdump and
# prnview are programs of their own that share only the stand-in PC (platform).
# The stand-in PC is itself in rooms, each a layer of its own (src/platform/<room>):
#
#   machine  <-  devices, graphics  <-  display, print_screen
#
# The layers above the platform may use every room of it, and zenqaro_platform, the library
# that links all the rooms.
#
# Includes: both `#include "..."` and `#include <...>` are read. A quoted include that names a
# folder is checked against the layers; one in angle brackets is checked when its first folder is
# a folder of SRC_DIR (<sys/stat.h> and <SDL2/SDL.h> are the system's).
# Links: every target_link_libraries in the CMakeLists.txt and *.cmake files under SRC_DIR. A
# library zenqaro_<folder> belongs to that folder's layer, zenqaro_<room> to that room; any other
# target (the programs) to the folder of the CMakeLists.txt that links it. Names must be written
# out: a zenqaro_ name built from a variable is refused, as the check cannot tell what it links.
#
# Every fault is reported with its file; the check fails if there is any.
# Run as: cmake -DSRC_DIR=<folder> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SRC_DIR)
  message(FATAL_ERROR "check_layers: SRC_DIR is not set")
endif()

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

# What each layer may use, itself included.
set(rooms machine devices graphics display print_screen)
set(allowed_platform/machine platform/machine)
set(allowed_platform/devices platform/machine platform/devices)
set(allowed_platform/graphics platform/machine platform/graphics)
set(allowed_platform/display platform/machine platform/devices platform/graphics platform/display)
set(allowed_platform/print_screen
  platform/machine platform/devices platform/graphics platform/print_screen)
set(whole_platform platform platform/machine platform/devices platform/graphics platform/display
  platform/print_screen)
set(allowed_platform ${whole_platform})
set(allowed_control ${whole_platform} control)
set(allowed_place ${whole_platform} control place)
set(allowed_entry ${whole_platform} control place entry)
set(allowed_ephemeris ${whole_platform} control ephemeris)
set(allowed_report ${whole_platform} control report)
set(allowed_wheel ${whole_platform} control report wheel)
set(allowed_casebook ${whole_platform} control place entry ephemeris casebook)
set(allowed_program ${whole_platform} control place entry ephemeris report wheel casebook program)
set(allowed_app ${whole_platform} control place entry ephemeris report wheel casebook program app)
set(allowed_grdump ${whole_platform} grdump)
set(allowed_prnview ${whole_platform} prnview)

# The layer a path under SRC_DIR lies in: its first folder, or platform/<room> inside the platform.
function(layer_of_path path out)
  string(REGEX MATCH "^[^/]+" folder "${path}")
  if(folder STREQUAL "platform" AND path MATCHES "^platform/([^/]+)/")
    set(folder "platform/${CMAKE_MATCH_1}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The layer a library zenqaro_<name> belongs to, or "" when it belongs to none.
function(layer_of_library library out)
  string(REGEX REPLACE "^zenqaro_" "" name "${library}")
  if(name IN_LIST rooms)
    set(name "platform/${name}")
  endif()
  if(NOT DEFINED allowed_${name})
    set(name "")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The layers a layer may use, as a phrase for the fault's line.
function(describe_allowed layer out)
  set(allowed ${allowed_${layer}})
  set(every_room TRUE)
  foreach(part IN LISTS whole_platform)
    if(NOT part IN_LIST allowed)
      set(every_room FALSE)
    endif()
  endforeach()
  if(every_room)
    list(REMOVE_ITEM allowed ${whole_platform})
    list(PREPEND allowed "platform (every room)")
  endif()
  string(REPLACE ";" ", " phrase "${allowed}")
  set(${out} "${phrase}" PARENT_SCOPE)
endfunction()

# One line per fault, unwrapped, so that each names its file in full.
set(faults 0)
function(report_fault text)
  message(NOTICE "${text}")
  math(EXPR count "${faults} + 1")
  set(faults ${count} PARENT_SCOPE)
endfunction()

# Includes.
file(GLOB_RECURSE files RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.cpp)
list(SORT files)
foreach(file IN LISTS files)
  layer_of_path("${file}" layer)
  if(layer STREQUAL "platform")
    report_fault("src/${file}: lies in no room of the platform")
    continue()
  endif()
  if(NOT DEFINED allowed_${layer})
    report_fault("src/${file}: the folder ${layer} has no place in the layers")
    continue()
  endif()
  file(STRINGS ${SRC_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(target "${CMAKE_MATCH_1}")
      set(shown "\"${target}\"")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      set(target "${CMAKE_MATCH_1}")
      set(shown "<${target}>")
      string(REGEX MATCH "^[^/]*" first "${target}")
      if(NOT target MATCHES "/" OR (NOT first STREQUAL ".." AND NOT IS_DIRECTORY ${SRC_DIR}/${first}))
        continue()
      endif()
    else()
      continue()
    endif()
    if(target MATCHES "^\\.\\./|/\\.\\./")
      report_fault("src/${file}: includes ${shown} by a relative path")
    elseif(target MATCHES "/")
      layer_of_path("${target}" from)
      if(NOT from IN_LIST allowed_${layer})
        describe_allowed("${layer}" may)
        report_fault("src/${file}: includes ${shown}, but ${layer} may include only from ${may}")
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH files file_count)

# Links.
set(link_regex "[tT][aA][rR][gG][eE][tT]_[lL][iI][nN][kK]_[lL][iI][bB][rR][aA][rR][iI][eE][sS]")
file(GLOB_RECURSE cmake_files RELATIVE ${SRC_DIR} ${SRC_DIR}/CMakeLists.txt ${SRC_DIR}/*.cmake)
list(SORT cmake_files)
set(link_count 0)
foreach(file IN LISTS cmake_files)
  file(READ ${SRC_DIR}/${file} text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "${link_regex}[ \t\r\n]*\\([^)]*\\)" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^[^(]*\\(([^)]*)\\)$" "\\1" arguments "${call}")
    string(REPLACE "\"" "" arguments "${arguments}")
    string(REGEX MATCHALL "[^ \t\r\n]+" items "${arguments}")
    list(POP_FRONT items library)
    if(library MATCHES "\\$")
      report_fault("src/${file}: links ${library}, a name the check cannot read")
      continue()
    elseif(library MATCHES "^zenqaro_")
      layer_of_library("${library}" layer)
      if(layer STREQUAL "")
        report_fault("src/${file}: ${library} belongs to no layer")
        continue()
      endif()
    else()
      get_filename_component(folder "${file}" DIRECTORY)
      layer_of_path("${folder}/" layer)
      if(NOT DEFINED allowed_${layer})
        report_fault("src/${file}: the folder ${layer} has no place in the layers")
        continue()
      endif()
    endif()
    foreach(item IN LISTS items)
      if(NOT item MATCHES "zenqaro_")
        continue()
      elseif(item MATCHES "\\$")
        report_fault("src/${file}: links ${item}, a name the check cannot read")
        continue()
      endif()
      math(EXPR link_count "${link_count} + 1")
      layer_of_library("${item}" from)
      if(from STREQUAL "")
        report_fault("src/${file}: ${library} links ${item}, a library of no layer")
      elseif(NOT from IN_LIST allowed_${layer})
        describe_allowed("${layer}" may)
        report_fault("src/${file}: ${library} links ${item}, but ${layer} may link only to ${may}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) against the layers")
endif()
message(STATUS "${file_count} files include only downward; ${link_count} links go only downward")
