#!/bin/bash
# The official BIDS validator on one dataset: it must find no error and warn
# of nothing but what docs/experimenter.md explains (records section).
#   bidsvalidate.sh DATASET BIDS_VALIDATOR
# Prints the validator's report, then "0 errors; warnings: ..."; exits 1 with
# the reason otherwise. Used by the tests that record a study (bidstest.sh on
# X11, tests/wayland/labrun.sh on Wayland).
set -euo pipefail

# The validator's warnings that docs/experimenter.md explains (records section).
documented_warnings="NO_AUTHORS MISSING_SESSION"

. "$(dirname "$0")/../../tests/lib/checks.sh"
[ $# -eq 2 ] || fail "usage: bidsvalidate.sh DATASET BIDS_VALIDATOR"
study=$1
validator=$2
need_validator "$validator"
temporary_work

echo "bidsvalidate: $(node "$validator" --version) on it:"
status=0
node "$validator" --no-color "$study" >"$work/validator.txt" 2>&1 || status=$?
sed 's/^/  /' "$work/validator.txt"
node "$validator" --json "$study" >"$work/validator.json" 2>/dev/null || true
summary=$(node -e '
    const result = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const codes = (issues) => [...new Set(issues.map((issue) => issue.key))].join(" ");
    console.log(result.issues.errors.length + "|" + codes(result.issues.errors) + "|" +
                codes(result.issues.warnings));
' "$work/validator.json") || fail "the validator's JSON output cannot be read: $(head -c 500 "$work/validator.json")"
IFS='|' read -r errors error_codes warning_codes <<<"$summary"
[ "$errors" -eq 0 ] && [ "$status" -eq 0 ] ||
    fail "the validator found $errors errors ($error_codes), status $status"
for code in $warning_codes; do
    case " $documented_warnings " in
    *" $code "*) ;;
    *) fail "the validator warns $code, which docs/experimenter.md does not explain" ;;
    esac
done
echo "bidsvalidate: 0 errors; warnings: ${warning_codes:-none}"
