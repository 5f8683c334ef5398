#!/usr/bin/env bash
# Runs the stand-in server on a free loopback port and the client against it: in a window when there is a
# display, else headless: one whole versus battle against the bot at a brisk pace (about two minutes),
# from the login to the settlement.
# usage: tools/play.sh BUILD_DIR [client args...]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [client args...]" >&2
    exit 2
fi
BUILD=$1
shift

SERVER=$BUILD/td-server
CLIENT=$BUILD/td-client
for bin in "$SERVER" "$CLIENT"; do
    if [ ! -x "$bin" ]; then
        echo "$0: $bin is missing; build first" >&2
        exit 1
    fi
done

fifo_dir=$(mktemp -d)
server_pid=""
cleanup() {
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$fifo_dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server prints its port on stdout; its log goes to stderr, tagged so the two logs can be told apart.
mkfifo "$fifo_dir/out"
"$SERVER" --port 0 --pace brisk --state "$BUILD/td-server-state.json" >"$fifo_dir/out" 2> >(sed -u 's/^/server: /' >&2) &
server_pid=$!
exec 3<"$fifo_dir/out"

port=""
if IFS= read -r -t 10 line <&3; then
    case "$line" in
        "listening on 127.0.0.1:"*) port=${line##*:} ;;
    esac
fi
if [ -z "$port" ]; then
    echo "$0: the server did not report its port" >&2
    exit 1
fi
# Keep reading the server's stdout so it never blocks on a full pipe.
cat <&3 >/dev/null &
exec 3<&-

set +e
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$CLIENT" --port "$port" "$@"
else
    echo "$0: no display (DISPLAY is not set): running the client headless" >&2
    "$CLIENT" --headless --port "$port" --seconds 150 --stay-in-battle "$@"
fi
code=$?
set -e
exit "$code"
