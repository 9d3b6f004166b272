# Runs the layer check on a planted tree and passes only when the check fails with exactly one
# fault, the expected one, naming its file.
# Run as: cmake -DCHECK=<check_layers.cmake> -DTREE=<folder> -DEXPECTED=<fault line> -P expect_fault.cmake
cmake_minimum_required(VERSION 3.25)
foreach(name CHECK TREE EXPECTED)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "expect_fault: ${name} is not set")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${TREE} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "The check said:\n${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed the planted tree ${TREE}")
endif()
string(FIND "${output}" "${EXPECTED}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "The layer check did not report: ${EXPECTED}")
endif()
# Every fault is a line of its own that begins with the file it names.
string(REGEX MATCHALL "(^|\n)src/[^\n]*" faults "${output}")
list(LENGTH faults count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "The layer check found ${count} faults in ${TREE}, not the one planted")
endif()
