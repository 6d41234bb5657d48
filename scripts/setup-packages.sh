#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping apt when all are present.
set -euo pipefail
packages=(locales cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb xauth x11-apps x11-utils
          googletest python3 libxml2-utils fp-utils libchm-bin libboost1.81-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Tests pin the Wine locale through LANG, which needs the host locales to exist.
need_gen=0
for l in en_US de_DE; do
    locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8$" || need_gen=1
done
if [ $need_gen -eq 1 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    for l in en_US de_DE; do
        $SUDO sed -i "s/^# *\($l.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    done
    $SUDO locale-gen >/dev/null
fi
