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
exit "$(wine_suite_status "$status" "$output")"
