#!/usr/bin/env bash
# The fault server's own promises, through its one starter: it answers on
# 127.0.0.1 only, serves nothing outside its folders (parent segments, a
# symbolic link out, a name it was not meant to read), drops a head over its
# bound unanswered, keeps sessions apart, closes each connection unless asked
# to keep it, reuses a folder's running server, and ends with the process it
# follows. Usage: fault_server_test.sh SOURCE_DIR
set -u
src="$1"
helper="$src/tests/support/fault_server.sh"
dir="$(mktemp -d)"
trap 'for d in server kept child; do bash "$helper" stop "$dir/$d"; done; rm -rf "$dir"' EXIT
fail=0
check() {
    if [ "$2" != "$3" ]; then
        echo "$1: expected [$3], got [$2]"
        fail=1
    fi
}

mkdir -p "$dir/root" "$dir/icons"
printf '{"doc": "{server}"}' > "$dir/root/good.json"
printf 'secret' > "$dir/secret.json"
ln -s "$dir/secret.json" "$dir/root/link.json"
address="$(bash "$helper" start "$dir/server" --root "$dir/root" --icons "$dir/icons")" || exit 1
port="${address##*:}"

# The raw answer to a request head given as printf's format.
ask() {
    exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
    printf "$1" >&3
    timeout 10 cat <&3
    exec 3>&-
}
status() { ask "GET $1 HTTP/1.1\r\nHost: x\r\n\r\n" | head -n 1 | tr -d '\r'; }
body() { ask "GET $1 HTTP/1.1\r\nHost: x\r\n\r\n" | sed '1,/^\r$/d'; }

hex="$(printf '%04X' "$port")"
check "listens on loopback only" "$(awk -v p=":$hex" '$2 ~ p "$" && $4 == "0A" {print $2}' /proc/net/tcp /proc/net/tcp6)" \
    "0100007F:$hex"
check "a document" "$(body /doc/good)" "{\"doc\": \"$address\"}"
check "a document in a session" "$(body /s/one/doc/good)" "{\"doc\": \"$address/s/one\"}"
for path in /doc/../secret /doc/..%2fsecret /doc/link /doc/.hidden /icon/.. /icon/../secret.json /chunked/link; do
    check "refused $path" "$(status "$path")" "HTTP/1.1 404 Not Found"
done
check "a session's name is checked" "$(status '/s/no!pe/doc/good')" "HTTP/1.1 404 Not Found"
check "a size beyond the bound" "$(status /fault/length/67108865)" "HTTP/1.1 404 Not Found"
long="$(head -c 70000 /dev/zero | tr '\0' a)"
check "a head over 64 KiB is dropped unanswered" "$(ask "GET /doc/good HTTP/1.1\r\nX-Long: $long\r\n\r\n" | wc -c)" 0
check "still answering" "$(status /control/ping)" "HTTP/1.1 200 OK"

ask "GET /s/two/fault/404 HTTP/1.1\r\nX-Mark: two\r\n\r\n" > /dev/null
check "each session has its own heads" "$(body /control/heads/one | tr -d '\r')" "GET /s/one/doc/good HTTP/1.1
Host: x"
check "the other session" "$(body /control/heads/two | tr -d '\r')" "GET /s/two/fault/404 HTTP/1.1
X-Mark: two"
check "an unknown session has none" "$(body /control/heads/three)" ""
two='GET /doc/good HTTP/1.1\r\n\r\nGET /doc/good HTTP/1.1\r\nConnection: close\r\n\r\n'
check "an answer closes its connection" "$(ask "$two" | grep -o 'HTTP/1.1 200' | wc -l)" 1
kept="$(bash "$helper" start "$dir/kept" --root "$dir/root" --keep-alive)" || exit 1
port="${kept##*:}"
check "--keep-alive answers the next request too" "$(ask "$two" | grep -o 'HTTP/1.1 200' | wc -l)" 2
port="${address##*:}"
check "the folder's running server is reused" "$(bash "$helper" start "$dir/server")" "$address"

# A server follows the process that started it (here a short-lived shell).
bash -c "bash '$helper' start '$dir/child' > '$dir/child.txt'; true"
child="$(cat "$dir/child/pid")"
for _ in $(seq 50); do
    [ -e "/proc/$child" ] && ! grep -q ') Z' "/proc/$child/stat" || break
    sleep 0.1
done
check "ends with its starter" "$([ -e "/proc/$child" ] && ! grep -q ') Z' "/proc/$child/stat" && echo running)" ""

exit "$fail"
