#!/usr/bin/env bash
# Lints every C++ file of a configured build (clang-tidy, .clang-tidy) and
# every tracked Python file (flake8, .flake8); any finding fails.
# usage: scripts/lint.sh [BUILD_DIR]   (default build; JOBS bounds clang-tidy)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
status=0
# Debian's flake8 module: the python3 first on PATH may be another one.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
mapfile -t pyfiles < <(git ls-files '*.py' 2>/dev/null || find art fuzz scripts tests tools -name '*.py')
if ! "$py" -m flake8 "${pyfiles[@]}"; then
  echo "lint: flake8 found the above" >&2
  status=1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
# Only our own sources: generated files and third-party code are not ours to mend.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
# The engine's two-phase set-up hides a base's plain init() behind a class's
# init(arguments) on purpose: the plain one is not to be called on an object
# that needs its arguments. Clang warns of that; GCC does not.
# Each source once: the fuzz harnesses' support files are built into every
# harness, with the same flags.
db=$(mktemp -d)
trap 'rm -f "$report"; rm -rf "$db"' EXIT
"$py" - "$build/compile_commands.json" "$db/compile_commands.json" <<'PY'
import json
import sys
seen, unique = set(), []
for entry in json.load(open(sys.argv[1])):
    if entry["file"] not in seen:
        seen.add(entry["file"])
        unique.append(entry)
json.dump(unique, open(sys.argv[2], "w"))
PY
if ! run-clang-tidy -p "$db" -j "${JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-overloaded-virtual \
  "^$root/(engine|jni|desktop|tests|bench|fuzz|java)/" >"$report" 2>&1; then
  # Findings in a header come once per file that includes it.
  sed 's/\x1b\[[0-9;]*m//g' "$report" | grep -E ': (error|warning): ' | sed "s|^$root/||" | sort -u >&2 ||
    cat "$report" >&2
  echo "lint: clang-tidy found the above" >&2
  status=1
fi
exit $status
