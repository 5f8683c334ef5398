#!/usr/bin/env bash
# Runs the stand-in server on a free loopback port and the client against it: in a window when there is a
# display, else headless: one whole versus battle against the bot at a brisk pace (about two minutes),
# from the login to the settlement. The client's log is shown here; the server's goes to
# BUILD_DIR/td-server.log. --verbose (every frame received and sent) and --log-level L go to both.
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

# What both programs take, and the client's data folder as it chooses it.
both=()
data_dir=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[i]}" in
        --verbose) both+=(--verbose) ;;
        --log-level) both+=(--log-level "${args[i + 1]:-}") ;;
        --log-level=*) both+=(--log-level "${args[i]#--log-level=}") ;;
        --data-dir) data_dir=${args[i + 1]:-} ;;
        --data-dir=*) data_dir=${args[i]#--data-dir=} ;;
    esac
done
if [ -z "$data_dir" ]; then
    if [ "${XDG_DATA_HOME:-}" != "" ] && [ "${XDG_DATA_HOME:0:1}" = "/" ]; then
        data_dir=$XDG_DATA_HOME/td-client
    else
        data_dir=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}/.local/share/td-client
    fi
fi
server_log=$BUILD/td-server.log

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

# The server prints its port on stdout; its log goes to its file.
mkfifo "$fifo_dir/out"
echo "stand-in server log: $server_log"
echo "client data folder: $data_dir"
"$SERVER" --port 0 --pace brisk --state "$BUILD/td-server-state.json" ${both[@]+"${both[@]}"} >"$fifo_dir/out" 2>"$server_log" &
server_pid=$!
exec 3<"$fifo_dir/out"

port=""
if IFS= read -r -t 10 line <&3; then
    case "$line" in
        "listening on 127.0.0.1:"*) port=${line##*:} ;;
    esac
fi
if [ -z "$port" ]; then
    echo "$0: the server did not report its port (see $server_log)" >&2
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
