#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# Sourced, so that the JDK chosen for the build is the one the tests start.
. scripts/build.sh
scripts/check-format.sh
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 600
cd - >/dev/null
# The same suites, and the monkey at every scene, on the sanitizer build.
scripts/sanitizers.sh
