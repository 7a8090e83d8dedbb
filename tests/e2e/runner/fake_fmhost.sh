#!/bin/sh
# Stands in for fmhost in the runner's own tests: prints how long its work dir's path is, writes
# FAKE_STDERR on standard error and exits with FAKE_EXIT.
work_dir=$(pwd -P)
printf 'a work dir of %s characters\n' "${#work_dir}"
if [ -n "$FAKE_STDERR" ]; then printf '%s\n' "$FAKE_STDERR" >&2; fi
exit "${FAKE_EXIT:-0}"
