# Runs fmhost on one script and compares what it prints with the expected text.
# A script's leading comment lines may give:
#   "# fmhost-options: ..."  fmhost's options (on the first line);
#   "# fmhost-env: NAME=VALUE"  an environment variable for fmhost (the value may hold ';');
#   "# fmhost-setup: COMMAND"  a shell command run in the work dir before fmhost (fixture files;
#                              join commands with '&&', not ';').
#   "# fmhost-show-file: NAME"  the file NAME of the work dir printed after every run ("== NAME =="
#                              and its text without CRs, or "== no NAME ==");
#   "# fmhost-exit: N"  the exit code expected of the run the line stands in (0 when not given);
#   "# fmhost-ulimit: OPTIONS"  limits every run of fmhost with bash's ulimit ("-f 100": no file
#                               past 100 KiB).
# A line "# fmhost-next-run" anywhere ends one run of fmhost and starts the next with the same plug-in.
# A line "# fmhost-run-options: ..." adds options to the run it stands in only (fault injection at load).
# In env and setup lines @WORKDIR@ is the script's work dir and @PLUGIN_DIR@ the plug-in's folder,
# which is the work dir too; in the output the work dir's Windows form (C:\...) is written @WORKDIR@.
# A script fails when its output differs, when a run exits with another code than expected, or when
# a sanitizer reports anything on standard error. A script that fails keeps its work dir, unless
# -DREMOVE_ON_FAILURE=ON.
cmake_minimum_required(VERSION 3.25)
# The work dir stands at a path of fixed length, so that nothing fmhost prints (a dialog's wrapped
# label) depends on where the build stands; the WORKDIR given links to it. A script that passes
# leaves neither behind.
set(workdir_link ${WORKDIR})
string(SHA1 workdir_hash "${workdir_link}")
set(WORKDIR /tmp/mirvel-e2e-${workdir_hash})
file(REMOVE_RECURSE ${WORKDIR} ${workdir_link})
get_filename_component(workdir_parent ${workdir_link} DIRECTORY)
file(MAKE_DIRECTORY ${workdir_parent})
file(CREATE_LINK ${WORKDIR} ${workdir_link} SYMBOLIC)
# Leak reports from system libraries the plug-in cannot free are left out, as in scripts/test.sh.
if(NOT "$ENV{LSAN_OPTIONS}" MATCHES "suppressions=")
  set(ENV{LSAN_OPTIONS} "$ENV{LSAN_OPTIONS}:suppressions=${CMAKE_CURRENT_LIST_DIR}/../../scripts/lsan.supp")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/own_home.cmake)
e2e_own_home()
set(PLUGIN_DIR ${WORKDIR})
file(READ ${SCRIPT} script_text)
# Semicolons and brackets would upset CMake lists: they travel as placeholders until a value is used.
string(REPLACE ";" "<SEMI>" script_text "${script_text}")
string(REPLACE "[" "<LB>" script_text "${script_text}")
string(REPLACE "]" "<RB>" script_text "${script_text}")
string(REPLACE "\n" ";" script_lines "${script_text}")
set(options "")
set(shown_files "")
set(run_prefix "")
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
  elseif(line MATCHES "^# fmhost-ulimit: (.*)$")
    set(run_prefix bash -c "ulimit ${CMAKE_MATCH_1} && exec \"\$@\"" fmhost-ulimit)
  elseif(line MATCHES "^# fmhost-show-file: (.*)$")
    list(APPEND shown_files "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# fmhost-setup: (.*)$")
    execute_process(COMMAND sh -c "${CMAKE_MATCH_1}" WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE setup_rc)
    if(NOT setup_rc EQUAL 0)
      message(FATAL_ERROR "setup failed (${setup_rc}): ${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()

# The runs: the script's text up to each "# fmhost-next-run" line, each in a file of its own.
file(READ ${SCRIPT} rest)
set(actual "")
set(errors "")
set(problems "")
set(run_number 0)
set(more_runs TRUE)
while(more_runs)
  math(EXPR run_number "${run_number} + 1")
  string(FIND "${rest}" "# fmhost-next-run\n" split_at)
  set(run_script ${SCRIPT})
  if(split_at EQUAL -1)
    set(more_runs FALSE)
    set(run_text "${rest}")
  else()
    string(SUBSTRING "${rest}" 0 ${split_at} run_text)
    math(EXPR after "${split_at} + 18")
    string(SUBSTRING "${rest}" ${after} -1 rest)
  endif()
  if(run_number GREATER 1 OR more_runs)
    set(run_script ${WORKDIR}/run-${run_number}.fmh)
    file(WRITE ${run_script} "${run_text}")
  endif()
  set(run_options "")
  string(REGEX MATCHALL "# fmhost-run-options: [^\n]*" run_option_lines "${run_text}")
  foreach(run_option_line IN LISTS run_option_lines)
    string(REGEX REPLACE "^# fmhost-run-options: " "" run_option_text "${run_option_line}")
    separate_arguments(more_options UNIX_COMMAND "${run_option_text}")
    list(APPEND run_options ${more_options})
  endforeach()
  execute_process(
    COMMAND ${run_prefix} ${FMHOST} --plugin ${PLUGIN} ${options} ${run_options} ${run_script}
    WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_VARIABLE run_output
    ERROR_VARIABLE run_errors
    RESULT_VARIABLE rc
    TIMEOUT 100)
  string(APPEND actual "${run_output}")
  string(APPEND errors "${run_errors}")
  set(expected_rc 0)
  if(run_text MATCHES "(^|\n)# fmhost-exit: ([0-9]+)")
    set(expected_rc ${CMAKE_MATCH_2})
  endif()
  if(NOT rc STREQUAL expected_rc)
    string(APPEND problems "run ${run_number}: fmhost exit ${rc}, expected ${expected_rc}\n")
  endif()
  if(run_errors MATCHES "Sanitizer|runtime error")
    string(APPEND problems "run ${run_number}: a sanitizer report on standard error\n")
  endif()
  foreach(shown_file IN LISTS shown_files)
    if(EXISTS "${WORKDIR}/${shown_file}")
      file(READ "${WORKDIR}/${shown_file}" shown_text)
      string(REPLACE "\r" "" shown_text "${shown_text}")
      string(APPEND actual "== ${shown_file} ==\n${shown_text}\n")
    else()
      string(APPEND actual "== no ${shown_file} ==\n")
    endif()
  endforeach()
endwhile()
# The work dir as the plug-in names it (drive C: is /) reads as @WORKDIR@ in the expected text.
string(REPLACE "/" "\\" windows_workdir "C:${WORKDIR}")
string(REPLACE "${windows_workdir}" "@WORKDIR@" actual "${actual}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/actual.txt "${actual}")
  execute_process(COMMAND diff -u ${EXPECTED} ${WORKDIR}/actual.txt)
  string(APPEND problems "output differs from ${EXPECTED}\n")
endif()
if(problems)
  # A run meant to fail (the runner's own tests) leaves nothing behind; any other keeps its work dir.
  if(REMOVE_ON_FAILURE)
    file(REMOVE_RECURSE ${WORKDIR} ${workdir_link})
  endif()
  message(FATAL_ERROR "${problems}(work dir ${WORKDIR}) stderr:\n${errors}")
endif()
file(REMOVE_RECURSE ${WORKDIR} ${workdir_link})
