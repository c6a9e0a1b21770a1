#!/usr/bin/env bash
# Prints the include graph between the floors and the game's folders: one
# line per edge, "FROM -> TO  N" (N quoted includes of TO's headers in FROM's
# files), from the tracked sources. Floors: eng (engine/eng), backend
# (engine/backend), each jni/Classes/<folder>, desktop, tests, bench, fuzz.
# The last line counts the edges and the includes.
# usage: tools/include-graph.sh [--rev REV] [jni]
#   --rev REV: the sources of that commit instead of the checkout
#   jni: only the edges between the game's folders
set -euo pipefail
cd "$(dirname "$0")/.."
rev=
if [ "${1:-}" = --rev ]; then
  rev=$2
  shift 2
fi
only=${1:-}
sources='^(engine|jni|desktop|tests|bench|fuzz)/.*\.(h|cpp)$'
if [ -n "$rev" ]; then
  files() { git ls-tree -r --name-only "$rev" | grep -E "$sources"; }
  text() { git show "$rev:$1"; }
else
  files() { git ls-files | grep -E "$sources"; }
  text() { cat "$1"; }
fi
folders='core|catalogue|salon|menus|ads|server|promo|gate|bridges|album'
files | while read -r f; do
  case $f in
    engine/eng/*) from=eng ;;
    engine/backend/*) from=backend ;;
    jni/Classes/*) from=${f#jni/Classes/}; from=${from%%/*} ;;
    *) from=${f%%/*} ;;
  esac
  text "$f" | sed -n 's/^[ \t]*#[ \t]*include[ \t]*"\([^"/]*\)\/.*/\1/p' | while read -r to; do
    [ "$to" = "$from" ] || echo "$from -> $to"
  done
done | sort | uniq -c | awk '{printf "%-24s %s\n", $2 " -> " $4, $1}' |
  if [ "$only" = jni ]; then
    grep -E "^($folders) -> ($folders) " || true
  else
    cat
  fi | awk '{print; edges++; n += $NF} END {printf "%d edges, %d includes\n", edges, n}'
