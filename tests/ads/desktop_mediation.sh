#!/bin/bash
# The desktop host with the simulated networks: the launch requests the
# interstitials of both placements, the networks report them ready, and the
# self-test called after launch writes its frames and the Show lines of the
# banner walk. Usage: desktop_mediation.sh PATH_TO_HOST
set -u
host="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cat > "$dir/desktop.properties" <<'PROPS'
chartboost.interstitial = load
chartboost.interstitial.delay = 0.5
heyzap.interstitial = fail
PROPS
"$host" --headless --seconds 2 --writable-dir "$dir/w" --java-settings "$dir/desktop.properties" \
    --call salon_ad_selftest > "$dir/out.txt" 2>&1
rc=$?
fail=0
expect() {
    if ! grep -qF -- "$1" "$dir/out.txt"; then
        echo "missing: $1"
        fail=1
    fi
}
expect "Velto Ad Services | Ad Type: Interstistial | Method: Init | Network: Chartboost | Placement: game_start"
expect "Velto Ad Services | Ad Type: Interstistial | Method: Init | Network: Heyzap | Placement: game_end"
expect "ChartboostBridge.cacheInterstitial(\"cb_end_loop\")"
expect "ChartboostBridge.cacheMoreApps()"
expect "Velto Ad Services | Ad Type: Interstistial | Method: Ready | Network: Chartboost | Placement: game_start"
expect "Velto Ad Services | Ad Type: Interstistial | Method: Ready | Network: Chartboost | Placement: game_end"
expect "Velto Ad Services | Ad Type: Interstistial | Method: Failed to Load | Network: Heyzap | Placement: game_start"
expect "                                          Velto Ad Services Test"
expect "- - Test # 8 | Banner | Happy Scenario (three placement, two placement failures) - - "
expect "Velto Ad Services | Ad Type: Banner | Method: Show | Network: AdMob"
if [ "$rc" -ne 0 ] || [ "$fail" -ne 0 ]; then
    echo "host exit code $rc; its output:"
    cat "$dir/out.txt"
    exit 1
fi
echo "desktop mediation: ok"
