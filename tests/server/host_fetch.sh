#!/bin/bash
# The whole program on desktop against the loopback configuration server:
# the host's --server-base and --fetch start the fetch, the log shows both
# delegate calls and the icon downloads, the cache holds the served answer
# byte for byte and the icons decode. Then a second run with the server
# failing keeps that cache. Usage: host_fetch.sh PATH_TO_HOST SOURCE_DIR
set -u
host="$1"
src="$2"
dir="$(mktemp -d)"
cleanup() {
    bash "$src/tests/support/fault_server.sh" stop "$dir/server"
    rm -rf "$dir"
}
trap cleanup EXIT
address="$(bash "$src/tests/support/fault_server.sh" start "$dir/server" --root "$src/tests/server/docs")" || exit 1
printf 'reachability = 2\n' > "$dir/online.properties"
fail=0
expect() {
    if ! grep -qF -- "$1" "$dir/out.txt"; then
        echo "missing: $1"
        fail=1
    fi
}
run() {
    "$host" --headless --seconds 3 --writable-dir "$dir/w" --java-settings "$dir/online.properties" \
        --server-base "$address$1" --fetch > "$dir/out.txt" 2>&1
    rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "host exit code $rc"
        fail=1
    fi
}

run /doc/good
expect "SDK::requesting the game implementation: $address/doc/good/rest/game/impl/"
expect "SDK::Ad Mediation Dictionary Received"
expect "GRPSDK::Delegate Received"
expect "GRPSDK::SuperCrossPromo Value : True"
[ "$(grep -c 'Image saved successfully' "$dir/out.txt")" -eq 4 ] || { echo "expected 4 icons saved"; fail=1; }
sed "s|{server}|$address|g" "$src/tests/server/docs/good.json" > "$dir/expected.json"
cmp -s "$dir/expected.json" "$dir/w/ads.data" || { echo "ads.data is not the served answer"; fail=1; }
for game in "Pet Doctor" "Fairy Garden" "Nail Studio" "Cupcake Bakery"; do
    [ "$(head -c 8 "$dir/w/$game.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
        { echo "no PNG icon for $game"; fail=1; }
done
cp "$dir/out.txt" "$dir/first.txt"

run /fault/500
expect "error: on line 1: '[' or '{' expected near '<'"
expect "SDK::Ad Mediation Dictionary Received"
cmp -s "$dir/expected.json" "$dir/w/ads.data" || { echo "a failed answer changed ads.data"; fail=1; }

if [ "$fail" -ne 0 ]; then
    echo "first run:"; cat "$dir/first.txt"
    echo "second run:"; cat "$dir/out.txt"
    exit 1
fi
echo "host fetch: ok"
