#!/usr/bin/env bash
# Runs every test of the given GoogleTest binaries under valgrind, one test per
# process (as ctest runs them: singletons start fresh), several at a time.
# A JVM's JIT code is beyond valgrind: tests whose names mention Java are left
# out, and suites whose every test starts a JVM (ads, bridges, menus, host)
# are not worth passing in. Prints one line per failing test and its log's path;
# exit status 1 if any failed.
# usage: fuzz/valgrind.sh BUILD_DIR/tests/test_engine_ui [more binaries...]
set -uo pipefail
jobs=${JOBS:-8}
logs=${LOG_DIR:-/tmp/salon-valgrind}
mkdir -p "$logs"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export GAME_ASSET_ROOT=${GAME_ASSET_ROOT:-"$(cd "$(dirname "$0")/.." && pwd)/assets"}
one() {
    local bin=$1 test=$2 log
    log="$logs/$(basename "$bin").${test//\//_}.log"
    valgrind -q --error-exitcode=99 --num-callers=30 "$bin" --gtest_filter="$test" >"$log" 2>&1
    local rc=$?
    if [ $rc -eq 0 ]; then
        rm -f "$log"
    else
        # 99: valgrind found an error; anything else: the test failed.
        echo "FAIL $(basename "$bin") $test (exit $rc): $log"
    fi
}
export -f one
export logs
for bin in "$@"; do
    "$bin" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' | grep -v Java |
        sed "s|^|$bin |"
done | xargs -P "$jobs" -L 1 bash -c 'one "$0" "$1"' | tee "$logs/failures.txt"
[ ! -s "$logs/failures.txt" ]
