# Nothing the program shows or its files say speaks of it as a re-creation of something else:
# reads the sources, the tests, the manual pages' templates and the README, and fails naming
# each file and phrase found. The phrases are those of a program described by what it copies
# rather than by what it does.
set(phrases
  "as the original"
  "the original did"
  "the old console"
  "old console's"
  "the old CTRL-BREAK"
  "GET/PUT"
  "GW-BASIC"
  "like an emulator"
  "as an emulator"
  "has always held"
  "the iteration now runs on")
file(GLOB_RECURSE files LIST_DIRECTORIES false
  ${ROOT}/src/* ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cmake ${ROOT}/tests/*.txt
  ${ROOT}/man/* ${ROOT}/bench/* ${ROOT}/scripts/*)
list(APPEND files ${ROOT}/README.md)
set(found "")
foreach(f ${files})
  if(f STREQUAL CMAKE_CURRENT_LIST_FILE OR f MATCHES "/tests/fuzz/seeds/" OR f MATCHES "/golden/")
    continue()
  endif()
  file(READ ${f} text)
  foreach(p ${phrases})
    string(FIND "${text}" "${p}" at)
    if(NOT at EQUAL -1)
      file(RELATIVE_PATH name ${ROOT} ${f})
      string(APPEND found "${name}: says \"${p}\"\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${found}")
endif()
