#!/usr/bin/env bash
# The phone's processor: cross-builds the engine, the game library and the
# test suites for arm64 with Debian's cross compiler and Debian's arm64
# libraries, and runs the suites under qemu-user (the tests that need the
# Java part are skipped: there is no arm64 JVM here), then the arm64 host
# under a seeded monkey (MONKEY_EVENTS, default 1000). Build folder:
# ${BUILD_DIR:-build-arm64}; ${JOBS:-all cores} jobs.
# As root it installs what is missing (adding the arm64 architecture to
# dpkg); otherwise it prints what to install. Not part of scripts/test.sh:
# under emulation the suites take several times as long.
set -euo pipefail
cd "$(dirname "$0")/.."

HOST_PKGS=(g++-aarch64-linux-gnu qemu-user cmake pkg-config openjdk-17-jdk-headless)
ARM_PKGS=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libjack-jackd2-dev
  libcurl4-openssl-dev libjansson-dev libsqlite3-dev libfontconfig-dev zlib1g-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev)
missing=()
for p in "${HOST_PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
for p in "${ARM_PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p:arm64" 2>/dev/null | grep -q "install ok installed" || missing+=("$p:arm64")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run:" >&2
    dpkg --print-foreign-architectures | grep -qx arm64 || echo "  sudo dpkg --add-architecture arm64" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  apt-get update -qq
  # The arm64 libraries must be the same versions as the machine's own
  # (multiarch); apt upgrades those alongside rather than removing them.
  apt-get install -y -qq "${missing[@]}"
fi

BUILD=${BUILD_DIR:-build-arm64}
JOBS=${JOBS:-$(nproc)}
start=$(date +%s)
if [ -z "${JAVA_HOME:-}" ] && command -v javac >/dev/null; then
  export JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
fi
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" >/dev/null
# The game library, the host and every suite (the benchmarks and fuzzers are
# the build machine's business).
targets=(salon_shipped salon_host)
while read -r t; do targets+=("$t"); done < <(cmake --build "$BUILD" --target help | sed -n 's/^\.\.\. \(test_[a-z_0-9]*\).*/\1/p')
cmake --build "$BUILD" -j"$JOBS" --target "${targets[@]}"
built=$(date +%s)
file "$BUILD/libsalon.so" | grep -q "ARM aarch64" || { echo "arm64: $BUILD/libsalon.so is not an arm64 library" >&2; exit 1; }

SALON_QEMU=$(command -v qemu-aarch64 || command -v qemu-aarch64-static)
cd "$BUILD"
set +e
SALON_TESTS_NO_JVM=1 ctest -L suite -j"$JOBS" --timeout 1200 --output-on-failure >ctest-arm64.log 2>&1
rc=$?
set -e
tested=$(date +%s)
# The phone's code path whole on the phone's processor: the arm64 host runs
# the game through the platform main (headless, no JVM) under a seeded
# monkey, restarting it whenever it quits (emulated, a launch is given
# longer to draw its first frame).
MONKEY_EVENTS=${MONKEY_EVENTS:-1000}
monkeyDir=$(mktemp -d)
set +e
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$SALON_QEMU" desktop/salon --headless --no-jvm \
  --monkey "$MONKEY_EVENTS" --monkey-seed 11 --hang-seconds 60 --writable-dir "$monkeyDir" >monkey-arm64.log 2>&1
monkeyRc=$?
set -e
rm -rf "$monkeyDir"
end=$(date +%s)
monkeyLine=$(grep -E "^monkey: [0-9]+ events" monkey-arm64.log | tail -n 1)
[ -n "$monkeyLine" ] || monkeyLine="monkey: no summary (exit $monkeyRc)"
[ "$monkeyRc" -eq 0 ] || rc=1
# ctest's own summary: "N% tests passed, F tests failed out of T".
summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" ctest-arm64.log | tail -n 1)
total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
failed=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
skipped=$(grep -cE "Test +#[0-9]+: .*\*\*\*Skipped" ctest-arm64.log || true)
[ -n "$total" ] || { echo "arm64: ctest gave no summary (log: $BUILD/ctest-arm64.log)" >&2; exit 1; }
[ "$failed" -gt 0 ] && sed -n '/The following tests FAILED/,$p' ctest-arm64.log
echo "arm64: built libsalon.so, the host and $(( ${#targets[@]} - 2 )) suites in $((built - start)) s; ran $total tests under qemu in $((tested - built)) s: $((total - failed - skipped)) passed, $skipped skipped (need the JVM), $failed failed (log: $BUILD/ctest-arm64.log)"
echo "arm64: the host under qemu in $((end - tested)) s: $monkeyLine (log: $BUILD/monkey-arm64.log)"
exit $rc
