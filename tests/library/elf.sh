#!/usr/bin/env bash
# What the built binaries promise a phone: libsalon.so exports exactly the
# expected entries (tests/library/exports.txt), and the library and the host
# carry the compiler's and linker's protections.
#   elf.sh exports LIBRARY EXPECTED
#   elf.sh hardened BINARY...
set -u
mode=$1
shift
fail=0
case "$mode" in
exports)
  lib=$1 expected=$2
  actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v -E '^(_edata|_end|__bss_start)$' | sort)
  if ! diff -u <(grep -v '^#' "$expected" | sed '/^$/d' | sort) <(printf '%s\n' "$actual") >&2; then
    echo "the exported symbols of $lib differ from $expected (- expected, + exported)" >&2
    fail=1
  fi
  ;;
hardened)
  for bin in "$@"; do
    name=$(basename "$bin")
    readelf -lW "$bin" | grep -q 'GNU_RELRO' || { echo "$name: no read-only relocations (GNU_RELRO)" >&2; fail=1; }
    readelf -dW "$bin" | grep -q -E '\(BIND_NOW\)|\(FLAGS\).*NOW' || { echo "$name: symbols not bound at load (BIND_NOW)" >&2; fail=1; }
    syms=$(nm -D "$bin")
    grep -q ' U __stack_chk_fail' <<<"$syms" || { echo "$name: no stack protector (__stack_chk_fail)" >&2; fail=1; }
    grep -q -E ' U __[a-z]+_chk(@|$)' <<<"$syms" || { echo "$name: no fortified libc calls (__*_chk)" >&2; fail=1; }
  done
  ;;
*)
  echo "usage: elf.sh exports LIBRARY EXPECTED | hardened BINARY..." >&2
  exit 2
  ;;
esac
[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
