#!/usr/bin/env bash
# The memory checker `ctest -T memcheck` runs each test under (see
# cmake/memcheck.cmake):   memcheck.sh VALGRIND-OPTIONS... COMMAND [ARGS...]
#
# A test program runs under valgrind. A test that is a CMake script runs as
# it is (CMake itself is not under test), except that a script which runs the
# program it tests through an emulator (-DEMULATOR=, as the course tool's tests
# do) gets valgrind as that emulator. valgrind writes its findings to the
# --log-file ctest passes, where ctest reads them; a failed test prints them
# too, so that the test's output shows what valgrind found.
set -uo pipefail
valgrind=${ZQ_VALGRIND:-valgrind}
options=()
while [ $# -gt 0 ] && [[ "$1" == --* ]]; do
    options+=("$1")
    shift
done
[ $# -gt 0 ] || { echo "memcheck.sh: no command to run" >&2; exit 2; }
log=""
for option in "${options[@]}"; do
    [[ "$option" == --log-file=* ]] && log=${option#--log-file=}
done

if [ "$(basename "$1")" != cmake ]; then
    "$valgrind" "${options[@]}" "$@"
else
    [ -z "$log" ] || : >"$log"
    command=()
    for argument in "$@"; do
        if [ "$argument" = -DEMULATOR= ]; then
            argument="-DEMULATOR=$(IFS='|'; echo "$valgrind|${options[*]}")"
        fi
        command+=("$argument")
    done
    "${command[@]}"
fi
status=$?
if [ $status -ne 0 ] && [ -s "$log" ]; then
    echo "--- valgrind's findings ($log):" >&2
    cat "$log" >&2
fi
exit $status
