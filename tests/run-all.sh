#!/usr/bin/env bash
# Builds and runs every test: Linux (plain and with sanitizers), the native
# tests under valgrind, a short run of every fuzz target, the benchmarks of a
# Linux release build with the instruction-count gate, the 32-bit Windows
# module and its tests, and the same tests on 64-bit Windows, both under Wine;
# then the 32-bit Windows release, built twice to show it is reproducible.
set -euo pipefail
cd "$(dirname "$0")/.."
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
echo "== release-win32: two clean builds give the same bytes; archive layout and consumer"
bash tests/release/check-release.sh release-win32
echo "== all test presets passed"
