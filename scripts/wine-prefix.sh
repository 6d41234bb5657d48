#!/usr/bin/env bash
# Creates the build folder's Wine prefix once: no Mono/Gecko installers, no desktop integration, fast window
# destruction without a window manager, no crash dialog, no audio driver, the Wine fonts installed, and the
# user folders as real folders so nothing is written into $HOME.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
marker="$WINEPREFIX/.quorvelant-ready"
[ -f "$marker" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
unset DISPLAY
wineboot --init >/dev/null 2>&1 || true
wineserver -w
reg() { wine reg add "$@" /f >/dev/null 2>&1; }
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
reg 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d ""
wineserver -w
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
userdir="$WINEPREFIX/drive_c/users/$(id -un)"
for d in "$userdir"/*; do
    if [ -L "$d" ]; then rm "$d"; mkdir -p "$d"; fi
done
touch "$marker"
