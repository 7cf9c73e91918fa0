#!/usr/bin/env bash
# The memory checker `ctest -T memcheck` runs each test under (see
# cmake/memcheck.cmake):   memcheck.sh VALGRIND-OPTIONS... COMMAND [ARGS...]
#
# A test program runs under valgrind. A test that runs the program it tests
# through an emulator it is given empty natively (an argument -DEMULATOR= of
# a CMake script, or --emulator= of the course tool's case runner) runs as it
# is, with valgrind as that emulator. Any other CMake script runs as it is
# too (CMake itself is not under test). valgrind writes its findings to the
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

emulated=false
for argument in "$@"; do
    [ "$argument" = -DEMULATOR= ] || [ "$argument" = --emulator= ] && emulated=true
done
if ! $emulated && [ "$(basename "$1")" != cmake ]; then
    "$valgrind" "${options[@]}" "$@"
else
    [ -z "$log" ] || : >"$log"
    command=()
    for argument in "$@"; do
        case $argument in
            -DEMULATOR= | --emulator=) argument="$argument$(IFS='|'; echo "$valgrind|${options[*]}")" ;;
        esac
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
