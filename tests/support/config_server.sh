# Sourced by the host tests that fetch from the loopback configuration server:
# start_config_server SRC ROOT DIR starts it on a free port serving ROOT, with
# its request log in DIR, and sets server_pid and address (or exits 1).
start_config_server() {
    python3 -u "$1/tools/config_server.py" --port 0 --root "$2" \
        --log "$3/requests.log" > "$3/server.txt" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        grep -q "listening on" "$3/server.txt" && break
        sleep 0.05
    done
    address="$(sed -n 's/^listening on //p' "$3/server.txt")"
    if [ -z "$address" ]; then
        echo "the configuration server did not start:"
        cat "$3/server.txt"
        exit 1
    fi
}
