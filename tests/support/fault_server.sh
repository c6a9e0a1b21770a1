#!/usr/bin/env bash
# The one way the tests and the benchmarks start the loopback configuration
# and fault server (tools/config_server.py). A folder holds one server: its
# address ("address"), process id ("pid"), output ("server.txt") and, when
# someone shares it, the id of the process it lives as long as ("owner").
#
#   fault_server.sh start DIR [SERVER OPTIONS...]
#       Prints the address of DIR's server once it answers, starting it on a
#       free port of 127.0.0.1 with the options when DIR has none that
#       answers (so the first start's options hold for everyone sharing
#       DIR). The server stops by itself when DIR's owner ends, or the
#       caller when DIR has no owner.
#   fault_server.sh share DIR
#       Makes DIR an empty folder owned by the caller, for the processes it
#       runs to share (ctest's fixture, the suites' main running several
#       tests). Exit status 0 or 1 with the reason on standard error.
#   fault_server.sh stop DIR
#       Stops DIR's server, if any.
set -u
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

alive() {
    # A zombie waiting for its reaper has ended too.
    [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]
}

answers() {
    local port="${1##*:}" line=""
    exec 8<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null || return 1
    printf 'GET /control/ping HTTP/1.0\r\n\r\n' >&8
    read -r -t 5 line <&8
    exec 8>&-
    [[ "$line" == *" 200 "* ]]
}

stop() {
    local dir="$1" pid
    [ -s "$dir/pid" ] || return 0
    pid="$(cat "$dir/pid")"
    kill "$pid" 2>/dev/null
    for _ in $(seq 100); do
        alive "$pid" || break
        sleep 0.02
    done
    alive "$pid" && kill -9 "$pid" 2>/dev/null
    rm -f "$dir/pid" "$dir/address"
}

start() {
    local dir="$1" owner="$PPID" pid address=""
    shift
    mkdir -p "$dir" || return 1
    exec 9>"$dir/lock"
    flock 9
    if [ -s "$dir/address" ]; then
        address="$(cat "$dir/address")"
        if [[ "$address" == https:* ]] || answers "$address"; then
            echo "$address"
            return 0
        fi
        stop "$dir"
    fi
    if [ -s "$dir/owner" ] && alive "$(cat "$dir/owner")"; then owner="$(cat "$dir/owner")"; fi
    python3 -u "$src/tools/config_server.py" --port 0 --parent "$owner" "$@" > "$dir/server.txt" 2>&1 < /dev/null 9>&- &
    pid=$!
    echo "$pid" > "$dir/pid"
    for _ in $(seq 400); do
        address="$(sed -n 's/^listening on //p' "$dir/server.txt")"
        [ -n "$address" ] && break
        alive "$pid" || break
        sleep 0.05
    done
    # The plain server is asked; an https one has answered once it listens.
    if [ -z "$address" ] || { [[ "$address" == http:* ]] && ! answers "$address"; }; then
        echo "the fault server did not start:" >&2
        cat "$dir/server.txt" >&2
        stop "$dir"
        return 1
    fi
    echo "$address" > "$dir/address"
    echo "$address"
}

share() {
    stop "$1"
    rm -rf "$1" && mkdir -p "$1" && echo "$PPID" > "$1/owner"
}

case "${1:-}" in
start | stop | share)
    [ $# -ge 2 ] || { echo "usage: $0 start|share|stop DIR [SERVER OPTIONS...]" >&2; exit 2; }
    "$@"
    ;;
*)
    echo "usage: $0 start|share|stop DIR [SERVER OPTIONS...]" >&2
    exit 2
    ;;
esac
