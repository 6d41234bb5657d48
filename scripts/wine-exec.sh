#!/usr/bin/env bash
# Runs a Windows program of the build under the build folder's Wine prefix. Window-free tests run without a
# display; set QV_WITH_DISPLAY=1 (the GUI tests do) to give the process the test display.
source "$(dirname "$0")/wine-env.sh" 2>/dev/null
if [ "${QV_WITH_DISPLAY:-0}" = 1 ]; then
    export DISPLAY="${QV_TEST_DISPLAY:-${DISPLAY:-}}"
else
    unset DISPLAY
fi
if [ -n "${QV_TEST_LANG:-}" ]; then
    # A process started in another locale rewrites the locale settings of the whole prefix. Start one more in
    # the run's own locale afterwards, so the processes that follow find their settings as they left them.
    LANG="$QV_TEST_LANG" LC_ALL="$QV_TEST_LANG" wine "$@"
    rc=$?
    wine cmd /c exit >/dev/null 2>&1 </dev/null
    exit $rc
fi
exec wine "$@"
