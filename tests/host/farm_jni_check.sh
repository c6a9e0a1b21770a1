#!/usr/bin/env bash
# usage: farm_jni_check.sh PYTHON FARM
# The long monkey's farm, over a stand-in host whose JVM reports one misuse
# under -Xcheck:jni: the option reaches every launch, the warning is counted
# in the one-line report and the run fails.
set -uo pipefail
py=$1
farm=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/host" <<'HOST'
#!/usr/bin/env bash
if [ "$1" = --list-scenes ]; then echo washing; exit 0; fi
case " $* " in *" --jvm-option=-Xcheck:jni "*) echo "WARNING in native method: JNI call made without checking exceptions" >&2 ;; esac
echo "monkey: 3 events, 0 restarts, 0 crashes, 0 hangs, 0 sanitizer reports, 0 asserts, longest frame 1.0 ms at event 1, seed 1"
HOST
chmod +x "$work/host"
out=$("$py" "$farm" --host "$work/host" --events 3 --jobs 1 --jvm-option -Xcheck:jni --out "$work/run" 2>&1)
rc=$?
echo "$out"
[ "$rc" -eq 1 ] && grep -q ', 1 JNI warnings,' <<<"$out" || { echo "FAIL: wanted exit 1 and 1 JNI warning (exit $rc)"; exit 1; }
out=$("$py" "$farm" --host "$work/host" --events 3 --jobs 1 --out "$work/run2" 2>&1) ||
  { echo "FAIL: a run without the option has no warning: $out"; exit 1; }
grep -q ', 0 JNI warnings,' <<<"$out" || { echo "FAIL: $out"; exit 1; }
