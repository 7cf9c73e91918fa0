#!/usr/bin/env bash
# The quick check after each change: the native debug build and every test of
# the native preset (the module's tests, the course tool's tests, the layer
# proofs, the docs' links, the browser check of the preview). No sanitizers,
# valgrind, fuzzing, Wine, benchmarks or releases: tests/run-all.sh runs
# those, and CI runs it.
#
#   bash tests/run-fast.sh [CTEST ARGUMENTS...]   e.g. -R tool. to narrow it
set -euo pipefail
cd "$(dirname "$0")/.."
run_temporary=$(mktemp -d "${TMPDIR:-/tmp}/zq_anm-run.XXXXXX")
trap 'rm -rf "$run_temporary"' EXIT
export TMPDIR=$run_temporary
bash tools/ensure-packages.sh native
started=$SECONDS
[ -f build/native/CMakeCache.txt ] || cmake --preset native
cmake --build --preset native
ctest --preset native --parallel "$(nproc)" "$@"
echo "== the native tests passed in $((SECONDS - started)) s"
