#!/usr/bin/env bash
# Builds and runs every test: Linux (plain and with sanitizers), the 32-bit
# Windows module and its tests, and the same tests on 64-bit Windows, both
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/ensure-packages.sh all

for preset in native asan win32 win64; do
    echo "== $preset: configure, build, test"
    cmake --workflow --preset "$preset"
done
echo "== all test presets passed"
