#!/usr/bin/env bash
# Installs what is missing and builds everything into ${BUILD_DIR:-build}, with
# ${JOBS:-all cores} jobs.
# Used by play.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# CMake's JNI look-up needs the JDK's home when several JDKs are installed.
if [ -z "${JAVA_HOME:-}" ] && command -v javac >/dev/null; then
  export JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
fi
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}"
