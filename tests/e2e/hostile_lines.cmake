# fmhost on hostile script lines: a 50 MB line, deep parentheses, a 100,000-character path. Each
# must be answered (an error is fine), never crash fmhost or the plug-in, and the line after it must
# still run.
file(REMOVE_RECURSE ${WORKDIR})
include(${CMAKE_CURRENT_LIST_DIR}/own_home.cmake)
e2e_own_home()

string(REPEAT "x" 50000000 long_text)
string(REPEAT "(" 100000 open)
string(REPEAT ")" 100000 close)
string(REPEAT "folder\\\\" 12500 long_path)
set(cases
    "long-line|\"${long_text}\""
    "deep-parentheses|${open}1${close}"
    "long-path|MirVel_File_Exists ( \"C:\\\\${long_path}x.txt\" )")

foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} name)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${case}" ${start} -1 line)
  file(WRITE ${WORKDIR}/${name}.fmh "${line}\n\"after\"\n")
  execute_process(
    COMMAND ${FMHOST} --plugin ${PLUGIN} ${WORKDIR}/${name}.fmh
    WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_FILE ${WORKDIR}/${name}.out
    ERROR_VARIABLE errors
    RESULT_VARIABLE rc
    TIMEOUT 200)
  if(NOT rc MATCHES "^[01]$")
    message(FATAL_ERROR "${name}: fmhost ended with '${rc}'; stderr: ${errors}")
  endif()
  if(errors MATCHES "Sanitizer|runtime error")
    message(FATAL_ERROR "${name}: sanitizer report: ${errors}")
  endif()
  file(SIZE ${WORKDIR}/${name}.out size)
  math(EXPR tail_start "${size} - 6")
  if(tail_start LESS 0)
    set(tail_start 0)
  endif()
  file(READ ${WORKDIR}/${name}.out tail OFFSET ${tail_start})
  if(NOT tail STREQUAL "after\n")
    message(FATAL_ERROR "${name}: the line after the hostile one did not run (output ends '${tail}')")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORKDIR})
