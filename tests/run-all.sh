#!/usr/bin/env bash
# Builds and runs every test: Linux (plain and with sanitizers), the native
# test programs under valgrind, a short run of every fuzz target, the 32-bit
# Windows module and its tests, and the same tests on 64-bit Windows, both
# under Wine; then the 32-bit Windows release, built twice to show it is
# reproducible.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/ensure-packages.sh all

# Every native test program once more under valgrind's memcheck: an invalid
# read or write, a jump on uninitialised memory or memory definitely lost
# fails the run (memory still reachable at exit does not). A GoogleTest
# program runs its whole suite in one process, since starting valgrind for
# each test case would take minutes; any other program runs with the
# arguments and in the folder its test gives it. The course tool's tests run
# the tool through a CMake script that takes a program to run it with
# (-DEMULATOR, as Wine is for Windows): there valgrind is put in, and those
# tests run in their CTest order after the set-up they need.
memcheck_native_tests() {
    local build=build/native
    local bin="$PWD/$build/bin/"
    local valgrind=(valgrind --quiet --error-exitcode=99 --leak-check=full
                    --errors-for-leak-kinds=definite --show-leak-kinds=definite)
    local wrap
    wrap="-DEMULATOR=$(IFS='|'; echo "${valgrind[*]}")"
    local list log count=0
    list=$(mktemp)
    log=$(mktemp)
    ctest --test-dir "$build" --show-only=json-v1 |
        jq -j --arg bin "$bin" --arg top "$PWD/$build" --arg wrap "$wrap" '
        def folder: first(.properties[]? | select(.name == "WORKING_DIRECTORY") | .value) // $top;
        def has_arg(p): any(.command[]; startswith(p));
        def prop(n): [.properties[]? | select(.name == n) | .value[]];
        def tool_test: has_arg("-DTOOL=") and (has_arg("-DEMULATOR=") | not);
        ([.tests[] | select(.command[0] // "" | startswith($bin))
          | if has_arg("--gtest_filter=")
            then {name: (.command[0] | ltrimstr($bin)), command: [.command[0]]}
            else {name: .name, command: .command} end
          | {how: "valgrind", folder: folder} + .]
         | unique_by(.command) | .[]),
        ([.tests[] | select(tool_test) | prop("FIXTURES_REQUIRED")[]] as $needed
         | .tests[]
         | select(tool_test or any(prop("FIXTURES_SETUP")[]; . as $f | any($needed[]; . == $f)))
         | {how: "as-is", name: .name, folder: folder,
            command: (if tool_test then [.command[0], $wrap] + .command[1:] else .command end)})
        | ([.how, .name, .folder] + .command | @sh) + "\u0000"' >"$list"
    if [ ! -s "$list" ]; then
        echo "no native test programs found in $build" >&2
        exit 1
    fi
    # Records end in NUL bytes: a test's arguments may hold line breaks.
    while IFS= read -r -d '' line; do
        eval "set -- $line"
        local how=$1 name=$2 folder=$3
        shift 3
        local run=("$@")
        [ "$how" = valgrind ] && run=("${valgrind[@]}" "$@")
        echo "-- $name"
        if ! (cd "$folder" && "${run[@]}") >"$log" 2>&1; then
            cat "$log"
            echo "== valgrind found a memory error or leak (or the test failed): $name" >&2
            rm -f "$list" "$log"
            exit 1
        fi
        count=$((count + 1))
    done <"$list"
    rm -f "$list" "$log"
    echo "== $count native test programs and tool runs clean under valgrind"
}

for preset in native asan fuzz win32 win64; do
    echo "== $preset: configure, build, test"
    cmake --workflow --preset "$preset"
    if [ "$preset" = native ]; then
        echo "== native: test programs under valgrind memcheck"
        memcheck_native_tests
    fi
done
echo "== release-win32: two clean builds give the same bytes; archive layout and consumer"
bash tests/release/check-release.sh release-win32
echo "== all test presets passed"
