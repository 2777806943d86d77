#!/usr/bin/env bash
# Builds everything (program, tests, benchmarks) with AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of its own, build-asan, and runs
# every test there: the first fault ends a test with its stack, and leaks are
# checked when each process ends (the options are in tests/CMakeLists.txt).
# Nothing of ./build is reused or touched.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR="${SANITIZE_BUILD_DIR:-build-asan}"
# Configured every time, so that a folder configured without the sanitizers
# is not taken for one with them.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORDANE_SANITIZE=ON >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
