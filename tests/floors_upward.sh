#!/usr/bin/env bash
# usage: floors_upward.sh CMAKE CHECK
# The floors check on a small tree: an upward include it lists passes, one
# it does not list fails and names the file.
set -uo pipefail
cmake=$1
check=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/jni/Classes/core" "$root/jni/Classes/salon" "$root/jni/Classes/ads"
echo '#include "salon/NewScene.h"' >"$root/jni/Classes/core/SceneTable.cpp"
echo '#include "core/GameManager.h"' >"$root/jni/Classes/salon/NewScene.h"
"$cmake" -DROOT="$root" -P "$check" >/dev/null 2>&1 || { echo "FAIL: a listed upward include was refused"; exit 1; }
echo '#include "salon/NewScene.h"' >"$root/jni/Classes/ads/NetworkAdObj.h"
out=$("$cmake" -DROOT="$root" -P "$check" 2>&1) && { echo "FAIL: an unlisted upward include passed"; exit 1; }
grep -q 'jni/Classes/ads/NetworkAdObj.h: #include "salon/NewScene.h" (an upward include' <<<"$out" ||
  { echo "FAIL: the refusal does not name the include:"; echo "$out"; exit 1; }
echo "upward includes: the listed one passes, a new one fails"
