#!/usr/bin/env bash
# Runs a Windows program of the build under the build folder's Wine prefix. Window-free tests run without a
# display; set QV_WITH_DISPLAY=1 (the GUI tests do) to give the process the test display.
source "$(dirname "$0")/wine-env.sh" 2>/dev/null
if [ "${QV_WITH_DISPLAY:-0}" = 1 ]; then
    export DISPLAY="${QV_TEST_DISPLAY:-${DISPLAY:-}}"
else
    unset DISPLAY
fi
exec wine "$@"
