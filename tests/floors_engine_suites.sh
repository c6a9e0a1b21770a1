#!/usr/bin/env bash
# usage: floors_engine_suites.sh CMAKE CHECK
# The floors check on a small tree: an engine suite may include the engine
# and its own fixtures; one that reaches the host or the game, by name or by
# a relative path, fails and the check names the line; a game suite may.
set -uo pipefail
cmake=$1
check=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/tests/engine_ui" "$root/tests/core"
printf '#include "eng/Engine.h"\n#include "TestSupport.h"\n' >"$root/tests/engine_ui/OkTest.cpp"
printf '#include "desktop/JvmHost.h"\n#include "JavaTestSupport.h"\n' >"$root/tests/core/GameTest.cpp"
"$cmake" -DROOT="$root" -P "$check" >/dev/null 2>&1 || { echo "FAIL: allowed includes were refused"; exit 1; }
for line in '#include "desktop/JvmHost.h"' '#include "../../jni/Classes/core/GameManager.h"' \
  '#include "core/GameManager.h"' '#include "JavaTestSupport.h"'; do
  echo "$line" >"$root/tests/engine_ui/BadTest.cpp"
  out=$("$cmake" -DROOT="$root" -P "$check" 2>&1) && { echo "FAIL: an engine suite's $line passed"; exit 1; }
  grep -qF "tests/engine_ui/BadTest.cpp: $line" <<<"$out" ||
    { echo "FAIL: the refusal does not name the include:"; echo "$out"; exit 1; }
done
echo "engine suites: the engine's includes pass, the game's and the host's fail"
