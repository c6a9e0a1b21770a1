#!/bin/bash
# The whole cross-promotion chain on desktop, one host run against the
# loopback configuration server: the splash starts the fetch and leads
# through the promoted-games scene to the main menu; the server's banner
# list falls from AdMob (failing) to house ads, so the next scene carries the
# house icons banner, made from the server's list once its icons are in.
# Usage: host_chain.sh PATH_TO_HOST SOURCE_DIR [SCREENSHOT_DIR]
set -u
host="$1"
src="$2"
dir="$(mktemp -d)"
shots="${3:-$dir}"
cleanup() {
    bash "$src/tests/support/fault_server.sh" stop "$dir/server"
    rm -rf "$dir"
}
trap cleanup EXIT
address="$(bash "$src/tests/support/fault_server.sh" start "$dir/server" --root "$src/tools/config_docs")" || exit 1
printf 'reachability = 2\nadmob.banner = fail\n' > "$dir/java.properties"
# Points of the 768 x 1024 design screen: the promoted-games scene's Play
# button, then the main menu's.
cat > "$dir/chain.script" <<SCRIPT
wait 3.2s
expect-log GPS>> moveWithoutLoadComplete
expect-log CrossPromoX: promoted-games scene from the built-in list
wait 1s
screenshot $shots/chain-promo.png
tap 467 599
wait 1.5s
expect-log GRPSDK::Delegate Received
expect-log Velto Ad Services | Ad Type: Banner | Method: Show | Network: House Ads
screenshot $shots/chain-menu.png
tap 576 563
wait 1.5s
expect-log CrossPromoX: house icons banner from the server's list
screenshot $shots/chain-selection.png
quit
SCRIPT
"$host" --headless --writable-dir "$dir/w" --java-settings "$dir/java.properties" \
    --server-base "$address/doc/house-banner" --play-game-promo --script "$dir/chain.script" > "$dir/out.txt" 2>&1
rc=$?
fail=0
[ "$rc" -eq 0 ] || { echo "host exit code $rc"; fail=1; }
# The splash moves on once, and the banner never shows over it or the
# promoted-games scene or the main menu.
[ "$(grep -c 'CrossPromoX: promoted-games scene' "$dir/out.txt")" -eq 1 ] ||
    { echo "expected one promoted-games scene"; fail=1; }
[ "$(grep -c 'CrossPromoX: house icons banner' "$dir/out.txt")" -eq 1 ] ||
    { echo "expected one house icons banner"; fail=1; }
[ "$(grep -c 'Image saved successfully' "$dir/out.txt")" -eq 5 ] || { echo "expected 5 icons saved"; fail=1; }
if [ "$fail" -ne 0 ]; then
    cat "$dir/out.txt"
    exit 1
fi
echo "cross-promotion chain: ok"
