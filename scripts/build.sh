#!/usr/bin/env bash
# Installs what is missing, configures the CMake preset ${PRESET:-default}
# (CMakePresets.json: default, ci, sanitizers, ci-sanitizers, fuzz) and builds
# it with ${JOBS:-all cores} jobs: the targets named in BUILD_TARGETS, or
# everything. The build goes into the preset's folder (build/ for default and
# ci), or into BUILD_DIR when that is set. Used by play.sh (the host alone),
# test.sh (everything, preset ci) and sanitizers.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# CMake's JNI look-up needs the JDK's home when several JDKs are installed.
if [ -z "${JAVA_HOME:-}" ] && command -v javac >/dev/null; then
  export JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
fi
PRESET=${PRESET:-default}
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
if [ -n "${BUILD_DIR:-}" ]; then
  cmake --preset "$PRESET" -B "$BUILD_DIR" >/dev/null
  cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "${targets[@]}"
else
  cmake --preset "$PRESET" >/dev/null
  cmake --build --preset "$PRESET" -j"${JOBS:-$(nproc)}" "${targets[@]}"
fi
# The folder the build went into, for the scripts that source this one.
BUILD_DIR=${BUILD_DIR:-$(scripts/preset-dir.sh "$PRESET")}
