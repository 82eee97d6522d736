#!/bin/sh
# Installs every Debian 12 package that building, testing, packaging and
# running Ombrevast need. Safe to run again: it only asks apt for what is
# missing, and says nothing when everything is already there.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config git
clang libclang-rt-14-dev clang-format
qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
libgtest-dev libgmock-dev libbenchmark-dev
xvfb xdotool x11-utils imagemagick
fonts-ipafont-gothic fonts-noto-cjk fonts-wine fontconfig
desktop-file-utils appstream dpkg-dev file
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing:$missing"
$SUDO apt-get update -qq || { echo "install-deps: apt-get update failed" >&2; exit 1; }
if ! $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null; then
    for p in $missing; do
        $SUDO apt-get install -y -qq --no-install-recommends "$p" >/dev/null 2>&1 \
            || echo "install-deps: package $p failed to install" >&2
    done
    exit 1
fi
