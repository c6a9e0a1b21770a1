#!/usr/bin/env bash
# Installs what is missing and builds into ${BUILD_DIR:-build}, with
# ${JOBS:-all cores} jobs: the targets named in BUILD_TARGETS, or everything.
# Used by play.sh (the host alone) and test.sh (everything).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# CMake's JNI look-up needs the JDK's home when several JDKs are installed.
if [ -z "${JAVA_HOME:-}" ] && command -v javac >/dev/null; then
  export JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
fi
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}" "${targets[@]}"
