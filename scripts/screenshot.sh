#!/usr/bin/env bash
# Makes docs/screenshot.png: the editor with examples/banner.vsk, on a
# virtual display (Xvfb), with fresh settings so it opens centred.
# Usage: scripts/screenshot.sh [OUT.png]   (BUILD=build by default)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
build=${BUILD:-build}
scripts/install-deps.sh --look
[ -x "$build/bin/vesk-editor" ] || make build

work=$(mktemp -d)
display=:$((50 + RANDOM % 100))
Xvfb "$display" -screen 0 1000x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
editor=
trap 'kill $editor $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

cp examples/banner.vsk "$work/banner.vesk"  # a plain text project
DISPLAY=$display XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=xcb \
  "$build/bin/vesk-editor" "$work/banner.vesk" &
editor=$!
sleep 5  # the splash closes after 3 s
import -display "$display" -window root -trim +repage "$out"
echo "wrote $out"
