#!/usr/bin/env bash
# Runs one Windows test executable under Wine, quietly and without the
# Mono/Gecko installers a fresh prefix would otherwise offer. A run that Wine
# killed only on its way out (see wine_env.sh) passes when the suite's own
# summary says every test passed.
set -euo pipefail
. "$(dirname "$0")/wine_env.sh"
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
wine "$@" 2>&1 | tee "$output" || status=$?
# A summary that lists a failure is never taken for a clean end.
if [ "$status" -eq 137 ] && grep -q -F -- "[  FAILED  ]" "$output"; then exit 1; fi
exit "$(wine_status "$status" "$output" "[  PASSED  ]")"
