#!/usr/bin/env bash
# Builds what the demo needs and runs the course tool's demo on a sample index
# file: the Linux module and the course tool (build/native), then the product,
# the 32-bit Windows module (build/win32). Only those targets: the test
# programs and GoogleTest are left to the test command (tests/run-all.sh),
# which builds everything in the same folders.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/ensure-packages.sh all

echo "== building the Linux module and the course tool (build/native)"
cmake --preset native >/dev/null
cmake --build --preset native --target zq_anm zqcourse
echo "== building the 32-bit Windows module (build/win32/bin/zq_anm.dll)"
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target zq_anm
echo "== zqcourse demo, loading build/native/bin/libzq_anm.so"
build/native/bin/zqcourse demo
