# Checks that every folder under SRC_DIR includes only from itself and the folders below it:
#
#   platform  <-  control  <-  entry, ephemeris, report, wheel  <-  program  <-  app
#
# The chartwheel draws the report's aspects, so wheel may also include from report. grdump and
# prnview are programs of their own that share only the stand-in PC (platform).
# Run as: cmake -DSRC_DIR=<folder> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SRC_DIR)
  message(FATAL_ERROR "check_layers: SRC_DIR is not set")
endif()

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

set(allowed_platform platform)
set(allowed_control platform control)
set(allowed_entry platform control entry)
set(allowed_ephemeris platform control ephemeris)
set(allowed_report platform control report)
set(allowed_wheel platform control report wheel)
set(allowed_program platform control entry ephemeris report wheel program)
set(allowed_app platform control entry ephemeris report wheel program app)
set(allowed_grdump platform grdump)
set(allowed_prnview platform prnview)

file(GLOB_RECURSE files RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.cpp)
list(SORT files)
set(faults 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT DEFINED allowed_${folder})
    message(SEND_ERROR "src/${file}: the folder ${folder} has no place in the layers")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SRC_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
    if(target MATCHES "^\\.\\./|/\\.\\./")
      message(SEND_ERROR "src/${file}: includes \"${target}\" by a relative path")
      math(EXPR faults "${faults} + 1")
    elseif(target MATCHES "/")
      string(REGEX MATCH "^[^/]+" from "${target}")
      if(NOT from IN_LIST allowed_${folder})
        string(REPLACE ";" ", " may "${allowed_${folder}}")
        message(SEND_ERROR
          "src/${file}: includes \"${target}\", but ${folder} may include only from ${may}")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH files count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layers")
endif()
message(STATUS "${count} files include only downward")
