#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvelant under Wine. With $DISPLAY set the program opens there
# and this script waits for it to end; without a display it runs on a private Xvfb, saves a screenshot of the
# screen to build/screenshot.png, and ends the program.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$QV_ROOT/scripts/setup-packages.sh"
mkdir -p "$QV_BUILD_DIR"
"$QV_ROOT/scripts/wine-prefix.sh" &
prefix_pid=$!
# The program's target brings its data and its help file beside it.
qv_build --target Quorvelant
wait $prefix_pid
exe="$QV_BUILD_DIR/Quorvelant.exe"

if [ -n "${DISPLAY:-}" ]; then
    exec wine "$exe" "$@"
fi

trap qv_stop_all EXIT
qv_start_xvfb
export DISPLAY="$QV_DISPLAY"
wine "$exe" "$@" >/dev/null 2>&1 </dev/null &
# Wait for the main window to be mapped, then give it a moment to paint.
for _ in $(seq 1 300); do
    xwininfo -root -tree 2>/dev/null | grep -q 'Quorvelant"' && break
    sleep 0.1
done
sleep "${QV_SCREENSHOT_DELAY:-3}"
shot="$QV_BUILD_DIR/screenshot.png"
python3 "$QV_ROOT/scripts/screenshot.py" "$shot"
echo "Quorvelant ran on a private display (no \$DISPLAY); screenshot saved to $shot"
timeout 10 wine "$exe" exit >/dev/null 2>&1 </dev/null || true
