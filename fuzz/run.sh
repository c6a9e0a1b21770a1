#!/usr/bin/env bash
# Runs one libFuzzer harness for a bounded time on a copy of its committed
# corpus; new crash inputs land in WORK/<name>-art/. Needs a SALON_FUZZ=ON
# build:  CC=clang CXX=clang++ cmake -S . -B build-fuzz-clang -DSALON_FUZZ=ON
# usage: fuzz/run.sh NAME [SECONDS] [BUILD_DIR] [WORK_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
name=$1
secs=${2:-120}
build=${3:-$here/../build-fuzz-clang}
work=${4:-/tmp/salon-fuzz-work}
mkdir -p "$work/$name" "$work/$name-art"
cp -n "$here/corpus/$name"/* "$work/$name/" 2>/dev/null || true
dict=()
[ -f "$here/dict/$name.dict" ] && dict=(-dict="$here/dict/$name.dict")
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy GAME_ASSET_ROOT="$here/../assets"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan-known.supp}
cd "$work"
exec "$build/fuzz/fuzz_$name" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=20 -max_len=8192 "${dict[@]}" \
  -artifact_prefix="$work/$name-art/" "$work/$name"
