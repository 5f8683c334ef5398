#!/usr/bin/env bash
# Draws every page of the client into OUT_DIR (td-client --gallery), off screen, with no display needed:
# once in Simplified Chinese and once more in English (the pages with text). Each pass has a stand-in
# server of its own on a free loopback port, a fixed seed, a new account and temporary state, so that the
# pictures show the same fixed state from one run to the next. The logs go to OUT_DIR/*.log.
# usage: tools/gallery.sh BUILD_DIR OUT_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    exit 2
fi
BUILD=$1
OUT=$2
for bin in "$BUILD/td-server" "$BUILD/td-client"; do
    if [ ! -x "$bin" ]; then
        echo "$0: $bin is missing; build first" >&2
        exit 1
    fi
done
mkdir -p "$OUT"
rm -f "$OUT"/*.png
work=$(mktemp -d)
pids=()
cleanup() {
    # The programs of each pass first (their pids are in the pass's folder), then the passes.
    local pid
    for pid in $(cat "$work"/*/pids 2>/dev/null) "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

pass() {  # language name
    local lang=$1 name=$2 dir="$work/$2"
    mkdir -p "$dir/data"
    mkfifo "$dir/out"
    # The new account's heroes hold cards enough for a level-up, so the level-up page can be shown; the
    # guild peers give the guild pages another guild, an applicant and a member to remove.
    "$BUILD/td-server" --port 0 --seed 1 --pace fast --match-wait 3 --starter-cards 20 --guild-peers --state "$dir/server-state.json" \
        >"$dir/out" 2>"$OUT/server-$name.log" &
    local server=$!
    echo "$server" >>"$dir/pids"
    exec {fd}<"$dir/out"
    local line port=""
    if IFS= read -r -t 10 line <&"$fd"; then
        case "$line" in
            "listening on 127.0.0.1:"*) port=${line##*:} ;;
        esac
    fi
    cat <&"$fd" >/dev/null &
    exec {fd}<&-
    local code=1
    if [ -n "$port" ]; then
        code=0
        env -u DISPLAY -u WAYLAND_DISPLAY "$BUILD/td-client" --gallery "$OUT" --lang "$lang" --port "$port" \
            --uid 1 --data-dir "$dir/data" --seconds 600 >"$OUT/client-$name.log" 2>&1 &
        local client=$!
        echo "$client" >>"$dir/pids"
        wait "$client" || code=$?
    else
        echo "$0: the $name server did not report its port (see $OUT/server-$name.log)" >&2
    fi
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    return "$code"
}

status=0
pass 0 zh & pids+=($!)
pass 1 en & pids+=($!)
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
pids=()
grep -h "gallery: .*\(did not open\|could not\)" "$OUT"/client-*.log >&2 || true
echo "$(ls "$OUT"/*.png 2>/dev/null | wc -l) pictures in $OUT"
exit "$status"
