#!/usr/bin/env bash
# usage: help_matches_readme.sh HOST README
# Every option the host's --help prints has its row in desktop/README.md's
# table, and every option of the table is one --help prints.
set -uo pipefail
help=$("$1" --help) || { echo "FAIL: --help exited $?"; exit 1; }
fails=0
for o in $(grep -oE '^\| `--[^|]*' "$2" | grep -oE -- '`--[a-z-]+' | tr -d '`' | sort -u); do
  grep -qE -- "(^|[ ,])$o( |$)" <<<"$help" || { echo "FAIL: $o is in the README but not in --help"; fails=1; }
done
for o in $(grep -oE -- '(^|[ ,])--[a-z][a-z-]*' <<<"$help" | tr -d ' ,' | sort -u); do
  grep -qE -- "(^\| |, )\`$o[ \`]" "$2" || { echo "FAIL: $o is in --help but has no row in the README"; fails=1; }
done
[ "$fails" -eq 0 ] && echo "--help and the README list the same options"
exit "$fails"
