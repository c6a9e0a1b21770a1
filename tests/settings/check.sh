#!/usr/bin/env bash
# usage: check.sh CMAKE SOURCE_DIR
# Generates the settings header from config/game.settings with one value
# changed at a time: good values give the typed constants, bad ones stop
# with the key and the reason.
set -uo pipefail
cmake=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
# gen KEY VALUE: the generation's output, with KEY set to VALUE.
gen() {
  sed "s|^$1 = .*|$1 = $2|" "$src/config/game.settings" >"$work/game.settings"
  # CMake wraps its messages: one line, single spaces.
  "$cmake" -DIN="$work/game.settings" -DOUT="$work/GameConfig.h" -P "$src/cmake/Settings.cmake" 2>&1 | tr -s ' \n' '  '
}
expect_line() {  # KEY VALUE LINE
  rm -f "$work/GameConfig.h"
  out=$(gen "$1" "$2")
  if ! grep -qxF "$3" "$work/GameConfig.h" 2>/dev/null; then
    echo "FAIL: $1 = $2 should give: $3"$'\n'"$out"
    fails=$((fails + 1))
  fi
}
expect_stop() {  # KEY VALUE REASON
  rm -f "$work/GameConfig.h"
  out=$(gen "$1" "$2")
  if [ -e "$work/GameConfig.h" ] || ! grep -qF "$1 = \"$2\": $3" <<<"$out"; then
    echo "FAIL: $1 = $2 should stop with: $3"$'\n'"$out"
    fails=$((fails + 1))
  fi
}
expect_line PARENTAL_GATE on "inline constexpr bool PARENTAL_GATE = true;"
expect_line PARENTAL_GATE off "inline constexpr bool PARENTAL_GATE = false;"
expect_line HEYZAP_ID 300000001 "inline constexpr int HEYZAP_ID = 300000001;"
# A leading zero would make an octal literal.
expect_line HEYZAP_ID 0123 "inline constexpr int HEYZAP_ID = 123;"
expect_line INMOBI_INTERSTITIAL_SLOT 123456789012 "inline constexpr long long INMOBI_INTERSTITIAL_SLOT = 123456789012LL;"
expect_line GAME_TITLE 'A "quoted" title' 'inline constexpr const char* GAME_TITLE = "A \"quoted\" title";'
expect_stop PARENTAL_GATE of "must be on or off"
expect_stop START_WITH_LOADING_SCENE yes "must be on or off"
expect_stop SHOW_PLAY_GAME_PROMO "" "must be on or off"
expect_stop HEYZAP_ID 30000000l "must be a decimal integer of at most 9 digits"
expect_stop HEYZAP_ID 3000000010 "must be a decimal integer of at most 9 digits"
expect_stop INMOBI_BANNER_SLOT_SMALL -5 "must be a decimal integer of at most 18 digits"
expect_stop GA_TRACKING_ID UA-1234-01 "does not have the form"
expect_stop CONFIG_SERVER_PRODUCTION_BASE https://config.example.com/ "does not have the form"
# A key set twice or left out.
sed '$a HEYZAP_ID = 1' "$src/config/game.settings" >"$work/game.settings"
out=$("$cmake" -DIN="$work/game.settings" -DOUT="$work/GameConfig.h" -P "$src/cmake/Settings.cmake" 2>&1) &&
  { echo "FAIL: a key set twice should stop"; fails=$((fails + 1)); }
grep -qF "HEYZAP_ID is set twice" <<<"$out" || { echo "FAIL: set twice: $out"; fails=$((fails + 1)); }
grep -v '^PARENTAL_GATE' "$src/config/game.settings" >"$work/game.settings"
out=$("$cmake" -DIN="$work/game.settings" -DOUT="$work/GameConfig.h" -P "$src/cmake/Settings.cmake" 2>&1) &&
  { echo "FAIL: a missing key should stop"; fails=$((fails + 1)); }
grep -qF "PARENTAL_GATE is missing" <<<"$out" || { echo "FAIL: missing: $out"; fails=$((fails + 1)); }
[ "$fails" -eq 0 ] && echo "settings: all cases as expected"
exit $((fails > 0))
