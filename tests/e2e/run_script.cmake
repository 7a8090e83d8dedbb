# Runs fmhost on one script and compares what it prints with the expected text.
# A script's leading comment lines may give:
#   "# fmhost-options: ..."  fmhost's options (on the first line);
#   "# fmhost-env: NAME=VALUE"  an environment variable for fmhost (the value may hold ';');
#   "# fmhost-setup: COMMAND"  a shell command run in the work dir before fmhost (fixture files;
#                              join commands with '&&', not ';').
# In env and setup lines @WORKDIR@ is the script's work dir and @PLUGIN_DIR@ the plug-in's folder.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR}/home/tmp)
# Each run has a home of its own in the work dir (env lines may change it), so that preference
# files, keys and debug logs never touch the real user's.
set(ENV{HOME} ${WORKDIR}/home)
set(ENV{TMPDIR} ${WORKDIR}/home/tmp)
foreach(name XDG_DATA_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR XDG_CONFIG_HOME)
  unset(ENV{${name}})
endforeach()
get_filename_component(PLUGIN_DIR ${PLUGIN} DIRECTORY)
# Semicolons and brackets would upset CMake lists: they travel as placeholders until a value is used.
file(READ ${SCRIPT} script_text)
string(REPLACE ";" "<SEMI>" script_text "${script_text}")
string(REPLACE "[" "<LB>" script_text "${script_text}")
string(REPLACE "]" "<RB>" script_text "${script_text}")
string(REPLACE "\n" ";" script_lines "${script_text}")
set(options "")
foreach(line IN LISTS script_lines)
  if(NOT line MATCHES "^# fmhost-")
    continue()
  endif()
  string(REPLACE "<LB>" "[" line "${line}")
  string(REPLACE "<RB>" "]" line "${line}")
  string(REPLACE "@WORKDIR@" "${WORKDIR}" line "${line}")
  string(REPLACE "@PLUGIN_DIR@" "${PLUGIN_DIR}" line "${line}")
  if(line MATCHES "^# fmhost-options: (.*)$")
    separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# fmhost-env: ([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
    string(REPLACE "<SEMI>" ";" value "${CMAKE_MATCH_2}")
    set(ENV{${CMAKE_MATCH_1}} "${value}")
  elseif(line MATCHES "^# fmhost-setup: (.*)$")
    execute_process(COMMAND sh -c "${CMAKE_MATCH_1}" WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE setup_rc)
    if(NOT setup_rc EQUAL 0)
      message(FATAL_ERROR "setup failed (${setup_rc}): ${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
execute_process(
  COMMAND ${FMHOST} --plugin ${PLUGIN} ${options} ${SCRIPT}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE rc
  TIMEOUT 100)
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/actual.txt "${actual}")
  execute_process(COMMAND diff -u ${EXPECTED} ${WORKDIR}/actual.txt)
  message(FATAL_ERROR "output differs from ${EXPECTED} (fmhost exit ${rc}; stderr: ${errors})")
endif()
