#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the host
# (see desktop/README.md), e.g. scripts/play.sh --size 768x1024
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what playing needs: the host, the game library and the Java part (the
# host depends on both). Sourced, so that the JDK chosen for the build is the
# one the host starts.
BUILD_TARGETS=salon_host . scripts/build.sh
exec "$BUILD_DIR/desktop/salon" "$@"
