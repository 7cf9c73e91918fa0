#!/usr/bin/env bash
# Builds everything (the Linux library and the course tool, the 32-bit
# Windows module) and runs the course tool's demo on a sample index file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/ensure-packages.sh all

echo "== building for Linux (build/native)"
cmake --preset native >/dev/null
cmake --build --preset native
echo "== building the 32-bit Windows module (build/win32)"
cmake --preset win32 >/dev/null
cmake --build --preset win32
echo "== zqcourse demo, loading build/native/bin/libzq_anm.so"
build/native/bin/zqcourse demo
