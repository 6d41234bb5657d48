#!/usr/bin/env bash
# Like wine-exec.sh, but with the test display.
QV_WITH_DISPLAY=1 exec "$(dirname "$0")/wine-exec.sh" "$@"
