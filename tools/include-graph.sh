#!/usr/bin/env bash
# Prints the include graph between the floors and the game's folders: one
# line per edge, "FROM -> TO  N" (N quoted includes of TO's headers in FROM's
# files), from the tracked sources. Floors: eng (engine/eng), backend
# (engine/backend), each jni/Classes/<folder>, desktop, tests, bench, fuzz.
# usage: tools/include-graph.sh [jni]   (jni: only the game's folders)
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files 'engine/*.h' 'engine/*.cpp' 'jni/*.h' 'jni/*.cpp' 'desktop/*.h' 'desktop/*.cpp' \
  'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' |
  while read -r f; do
    case $f in
      engine/eng/*) from=eng ;;
      engine/backend/*) from=backend ;;
      jni/Classes/*) from=${f#jni/Classes/}; from=${from%%/*} ;;
      *) from=${f%%/*} ;;
    esac
    sed -n 's/^[ \t]*#[ \t]*include[ \t]*"\([^"/]*\)\/.*/\1/p' "$f" | while read -r to; do
      [ "$to" = "$from" ] || echo "$from -> $to"
    done
  done | sort | uniq -c | awk '{printf "%-24s %s\n", $2 " -> " $4, $1}' |
  if [ "${1:-}" = jni ]; then
    grep -E '^(core|catalogue|salon|menus|ads|server|promo|gate|bridges) -> (core|catalogue|salon|menus|ads|server|promo|gate|bridges) '
  else
    cat
  fi
