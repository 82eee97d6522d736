#!/bin/bash
# Every text of the lab edition's sources has its translation: lupdate is run
# on a copy of each translation given, and the copy must have nothing
# unfinished. A text added or changed in the sources but not translated
# would show in English to an experimenter who chose another language.
# Usage: translationsfinished.sh LUPDATE GROUP [-- GROUP]...
# where a GROUP is TS_FILE SOURCE... [--options OPTION...]: a source folder
# stands for its *.cpp and *.h files; the options go to lupdate.
set -eu -o pipefail
lupdate=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

check() {
    local ts=$1
    shift
    local sources=() options=()
    while [ $# -gt 0 ] && [ "$1" != --options ]; do
        if [ -d "$1" ]; then
            sources+=("$1"/*.cpp "$1"/*.h)
        else
            sources+=("$1")
        fi
        shift
    done
    if [ $# -gt 0 ]; then
        shift
        options=("$@")
    fi
    local copy
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -silent -no-obsolete -locations none "${options[@]}" "${sources[@]}" -ts "$copy"
    if grep -B1 'type="unfinished"' "$copy" | grep '<source>' >"$work/unfinished"; then
        echo "FAIL: $ts lacks the translation of these texts (run the update_translations" \
            "target and translate them):" >&2
        cat "$work/unfinished" >&2
        status=1
    fi
}

group=()
for argument in "$@" --; do
    if [ "$argument" = -- ]; then
        if [ ${#group[@]} -gt 0 ]; then
            check "${group[@]}"
        fi
        group=()
    else
        group+=("$argument")
    fi
done
exit "$status"
