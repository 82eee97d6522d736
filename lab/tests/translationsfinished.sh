#!/bin/bash
# Every text of the lab edition's sources has its translation: lupdate is run
# on a copy of each translation given, and the copy must have nothing
# unfinished. A text added or changed in the sources but not translated
# would show in English to an experimenter who chose another language.
# Usage: translationsfinished.sh LUPDATE SOURCE_FOLDER TS_FILE...
set -eu -o pipefail
lupdate=$1
sources=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -silent -no-obsolete -locations none "$sources"/*.cpp "$sources"/*.h -ts "$copy"
    if grep -B1 'type="unfinished"' "$copy" | grep '<source>' >"$work/unfinished"; then
        echo "FAIL: $ts lacks the translation of these texts (run the update_translations" \
            "target and translate them):" >&2
        cat "$work/unfinished" >&2
        status=1
    fi
done
exit "$status"
