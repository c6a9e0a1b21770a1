#!/usr/bin/env bash
# Prints the build folder of a configure preset of CMakePresets.json,
# relative to the source tree: scripts/preset-dir.sh ci prints build.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - "$1" <<'PY'
import json
import sys
presets = {p["name"]: p for p in json.load(open("CMakePresets.json"))["configurePresets"]}
name = sys.argv[1]
if name not in presets:
    sys.exit("no configure preset %r (presets: %s)" % (name, ", ".join(presets)))
while "binaryDir" not in presets[name]:
    name = presets[name]["inherits"]
print(presets[name]["binaryDir"].replace("${sourceDir}/", ""))
PY
