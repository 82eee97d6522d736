#!/bin/sh
# Installs the official BIDS validator that the dataset test runs,
# bids-validator 1.15.0 from the npm registry, into a folder of its own
# (build/tools/bids-validator unless one is given; git ignores build/), never
# globally. It runs with the machine's Node.js, or with Debian's nodejs and
# npm, installed here when there is no node or npm. Safe to run again: it
# says nothing when that version is there already.
#
#   sh tools/install-bids-validator.sh [FOLDER]
#
# The validator is then FOLDER/node_modules/.bin/bids-validator.
set -eu
me=install-bids-validator
version=1.15.0
cd "$(dirname "$0")/.."
folder=${1:-build/tools/bids-validator}
validator=$folder/node_modules/.bin/bids-validator

installed() {
    command -v node >/dev/null 2>&1 && [ -x "$validator" ] &&
        [ "$(node "$validator" --version 2>/dev/null)" = "$version" ]
}
installed && exit 0

missing=""
command -v node >/dev/null 2>&1 || missing="nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "$me: not root and sudo not found; install as root:$missing" >&2
            exit 1
        fi
        SUDO="sudo"
    fi
    echo "$me: installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq || { echo "$me: apt-get update failed" >&2; exit 1; }
    # shellcheck disable=SC2086 # one word per package
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null ||
        { echo "$me: could not install:$missing" >&2; exit 1; }
fi

echo "$me: installing bids-validator $version into $folder (node $(node --version))"
mkdir -p "$folder"
# A package.json of its own, so that npm installs here and nowhere above.
[ -f "$folder/package.json" ] || echo '{ "private": true }' >"$folder/package.json"
npm install --prefix "$folder" --save-exact --no-audit --no-fund --loglevel=error \
    "bids-validator@$version" || { echo "$me: npm install failed" >&2; exit 1; }
if ! installed; then
    echo "$me: $validator does not report version $version after installing" >&2
    exit 1
fi
