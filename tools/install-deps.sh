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
dbus-x11 lintian
libxcb1-dev libxcb-xkb-dev x11-xserver-utils
libboost-dev qt6-svg-dev
libxxhash-dev libxcb-xtest0-dev libxcb-damage0-dev
libxcb-present-dev libxcb-randr0-dev liblcms2-dev nlohmann-json3-dev
qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools
poppler-utils icc-profiles-free python3-pil nodejs npm locales
python3 universal-ctags
"

for tool in dpkg-query apt-get; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "install-deps: $tool not found: this needs Debian 12 (or a system with dpkg and apt)" >&2
        exit 1
    fi
done

# A name that an installed package provides is there too (a nodejs built
# elsewhere may bring npm with it, and conflict with Debian's npm).
installed=$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n')
provided=" $(printf '%s\n' "$installed" | awk -F'|' '$1 ~ /^ii/ {
    n = split($2, names, ",")
    for (i = 1; i <= n; i++) {
        sub(/^ +/, "", names[i])
        sub(/ .*/, "", names[i])
        printf "%s ", names[i]
    }
}')"

# dpkg-query fails for a package it has never heard of; that is "missing" too.
missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=""
    if [ "$status" != "install ok installed" ]; then
        case $provided in
        *" $p "*) ;;
        *) missing="$missing $p" ;;
        esac
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: not root and sudo not found; install as root:$missing" >&2
        exit 1
    fi
    SUDO="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing:$missing"
$SUDO apt-get update -qq || { echo "install-deps: apt-get update failed" >&2; exit 1; }
if ! $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null; then
    # One by one, so that apt says on standard error why each one that fails does.
    failed=""
    for p in $missing; do
        $SUDO apt-get install -y -qq --no-install-recommends "$p" >/dev/null || failed="$failed $p"
    done
    if [ -n "$failed" ]; then
        echo "install-deps: failed to install (apt's reasons above):$failed" >&2
        exit 1
    fi
fi
