#!/usr/bin/env bash
# The sanitizer stage of the test command: builds the `sanitizers` preset
# (address and undefined-behaviour sanitizers) into build-sanitizers and runs
# every suite on it, the monkey at every scene included. Undefined behaviour
# stops a test; the JVM's own allocations cannot live with the leak checker,
# so it is on only for the monkey, whose launches start no JVM.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${JAVA_HOME:-}" ] && command -v javac >/dev/null; then
  export JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
fi
cmake --preset sanitizers >/dev/null
cmake --build build-sanitizers -j"${JOBS:-$(nproc)}"
cd build-sanitizers
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 900
