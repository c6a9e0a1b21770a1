#!/usr/bin/env bash
# usage: refused_options.sh HOST
# Each line: the options, then the text the refusal must contain. Every one
# must stop the host with exit code 2 before a frame is drawn.
set -uo pipefail
host=$1
fails=0
while IFS='|' read -r args reason; do
  [ -z "$args" ] && continue
  eval "set -- $args"
  out=$("$host" --headless --no-jvm "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne 2 ] || ! grep -qF -- "$reason" <<<"$out" || grep -q 'first frame' <<<"$out"; then
    echo "FAIL: salon $args: exit $rc, wanted 2 and \"$reason\":"$'\n'"$out"
    fails=$((fails + 1))
  fi
done <<'CASES'
--start-scene ""|--start-scene: needs a scene name
--start-scene hair|unknown scene "hair"
--call ""|--call: needs a function name
--call abort|--call: abort is not a tester's entry
--call salon_server_use_base|--call: salon_server_use_base is not a tester's entry
--call JNI_OnLoad|--call: JNI_OnLoad is not a tester's entry
--writable-dir ""|--writable-dir: needs a folder
--jvm-option|--jvm-option
--jvm-option ""|--jvm-option: 
--size 12|--size: needs WxH
--size 8193x100|each side from 16 to 8192
--frames -1|--frames: needs a whole number
--princess 2|--princess needs --start-scene or --layout-check
--look style=1|--look needs --start-scene
--layout-rule bogus|--layout-rule is fit or height, not "bogus"
--monkey 5 --script x|--monkey and --script do not go together
--bogus|--bogus
CASES
[ "$fails" -eq 0 ] && echo "refused options: all refused as expected"
exit $((fails > 0))
