#!/usr/bin/env bash
# The long monkey run: EVENTS random events (default 1000000) spread over
# every scene and JOBS processes (default: every core), on the sanitizer
# build, ending with one line: events, restarts, crashes, hangs, sanitizer
# reports, asserts, JNI warnings, the longest frame. Further options go to
# scripts/monkey_farm.py (--seed S, --size WxH, --out DIR, --keep, --jvm,
# --jvm-option OPT).
#   scripts/monkey.sh 100000 6
#   scripts/monkey.sh 300000 6 --jvm-option -Xcheck:jni
set -euo pipefail
cd "$(dirname "$0")/.."
EVENTS=${1:-1000000}
JOBS=${2:-$(nproc)}
shift $(( $# > 2 ? 2 : $# ))
if [ -z "${JAVA_HOME:-}" ] && command -v javac >/dev/null; then
  export JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
fi
cmake --preset sanitizers >/dev/null
cmake --build build-sanitizers -j"$JOBS" --target salon_host >/dev/null
exec python3 scripts/monkey_farm.py --host build-sanitizers/desktop/salon --events "$EVENTS" --jobs "$JOBS" "$@"
