# Sourced by the build, run and test scripts: one Wine prefix per build folder, pinned locale and time zone.
: "${QV_BUILD_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
export WINEPREFIX="${WINEPREFIX:-$QV_BUILD_DIR/wineprefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG="${QV_LANG:-en_US.UTF-8}"
export LC_ALL="$LANG"
export TZ="${QV_TZ:-UTC}"
