# Runs fmhost on one script and compares what it prints with the expected text.
# A script may end in .fmh with a first line "# fmhost-options: ..." giving fmhost's options.
# Each run has a home of its own in the work folder, so that preference files, keys and debug logs
# never touch the real user's.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR}/home/tmp)
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(options "")
if(first_line MATCHES "^# fmhost-options: (.*)$")
  separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${WORKDIR}/home TMPDIR=${WORKDIR}/home/tmp --unset=XDG_DATA_HOME
          --unset=XDG_DESKTOP_DIR --unset=XDG_DOCUMENTS_DIR --unset=XDG_CONFIG_HOME
          ${FMHOST} --plugin ${PLUGIN} ${options} ${SCRIPT}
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
