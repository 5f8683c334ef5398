#!/usr/bin/env bash
# Installs a build into a fresh prefix, then starts the installed server and the installed client (headless,
# 3 seconds) from another folder, with no TD_ASSETS: both must take their assets from under the prefix and
# the client its tables; the window module must lie beside the client.
#
# usage: tools/check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
assets=$prefix/share/td-client/assets
for f in bin/td-client bin/td-server bin/libtd_window.so share/td-client/assets/data; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset TD_ASSETS
"$prefix/bin/td-server" --port 0 --battle-servers 1 >server.out 2>server.log &
server_pid=$!
port=
for _ in $(seq 1 200); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' server.out)
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
done
[ -n "$port" ] || { echo "the installed server did not start:"; cat server.log; exit 1; }

XDG_DATA_HOME=$work/data "$prefix/bin/td-client" --headless --seconds 3 --port "$port" --uid 7 >client.log 2>&1 || true

status=0
expect() {  # log, text
    grep -qF -- "$2" "$1" || { echo "$1 lacks: $2"; status=1; }
}
expect server.log "assets: $assets (installed beside the program)"
expect client.log "assets: $assets (installed beside the program)"
expect client.log "tables loaded from '$assets/data'"
if [ "$status" -ne 0 ]; then
    echo "--- server.log"; cat server.log
    echo "--- client.log"; cat client.log
fi
exit "$status"
