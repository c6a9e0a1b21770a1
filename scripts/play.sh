#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the host
# (see desktop/README.md), e.g. scripts/play.sh --size 768x1024
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# CMake's JNI look-up needs the JDK's home when several JDKs are installed.
if [ -z "${JAVA_HOME:-}" ] && command -v javac >/dev/null; then
  export JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
fi
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
exec "$BUILD/desktop/salon" "$@"
