#!/usr/bin/env bash
# Builds and runs every test: Linux (plain and with sanitizers), the native
# tests under valgrind, a short run of every fuzz target, the benchmarks of a
# Linux release build with the instruction-count gate, the 32-bit Windows
# module and its tests, and the same tests on 64-bit Windows, both under Wine;
# then both releases, each built twice to show it is reproducible (once from
# a copy at a long path with spaces and Latin-1 letters), with the tests run
# again on the modules their archives ship.
set -euo pipefail
cd "$(dirname "$0")/.."
# The runs keep their temporary files in a private folder, removed at the end
# with whatever valgrind, Wine or a crashed test left there.
run_temporary=$(mktemp -d "${TMPDIR:-/tmp}/zq_anm-run.XXXXXX")
trap 'rm -rf "$run_temporary"' EXIT
export TMPDIR=$run_temporary
bash tools/ensure-packages.sh all

for preset in native asan fuzz bench win32 win64; do
    echo "== $preset: configure, build, test"
    started=$SECONDS
    cmake --workflow --preset "$preset"
    if [ "$preset" = native ]; then
        # Every native test once more under valgrind's memcheck, the course
        # tool's runs included (cmake/memcheck.cmake says what fails a test).
        echo "== native: every test under valgrind's memcheck"
        ctest --preset memcheck --test-dir build/native -T memcheck
    fi
    echo "== $preset passed in $((SECONDS - started)) s"
done
started=$SECONDS
for preset in release-win32 release-linux; do
    echo "== $preset: two clean builds give the same bytes; archive layout; the tests on the shipped module; consumer"
    bash tests/release/check-release.sh "$preset"
done
echo "== the releases passed in $((SECONDS - started)) s"
echo "== all test presets passed"
