#!/usr/bin/env bash
# The sanitizer stage of the test command: builds the preset
# ${PRESET:-sanitizers} (address and undefined-behaviour sanitizers; the test
# command uses ci-sanitizers, the same with warnings as errors) into
# build-sanitizers and runs every suite on it, the monkey at every scene
# included. Undefined behaviour stops a test; the JVM's own allocations cannot
# live with the leak checker, so it is on only for the monkey, whose launches
# start no JVM.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=${PRESET:-sanitizers}
# Its folder is the preset's, whatever BUILD_DIR the main build used.
unset BUILD_DIR
# Sourced for the JDK look-up and the build folder.
. scripts/build.sh
cd "$BUILD_DIR"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 900
