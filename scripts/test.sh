#!/usr/bin/env bash
# Builds everything with warnings as errors (preset ci), checks the format,
# lints every C++ and Python file and runs every test; then the same suites
# on the sanitizer build. JOBS (default: all cores) bounds every stage.
set -euo pipefail
cd "$(dirname "$0")/.."
# Sourced, so that the JDK chosen for the build is the one the tests start.
PRESET=ci
. scripts/build.sh
scripts/check-format.sh
scripts/lint.sh "$BUILD_DIR"
(cd "$BUILD_DIR" && ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 600)
# The same suites, and the monkey at every scene, on the sanitizer build.
PRESET=ci-sanitizers scripts/sanitizers.sh
