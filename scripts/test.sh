#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine (window tests on a private Xvfb display).
# Extra arguments go to ctest (for example -R Options or -L gui).
set -euo pipefail
source "$(dirname "$0")/common.sh"
trap qv_stop_all EXIT

t=$(qv_now); "$QV_ROOT/scripts/setup-packages.sh"; qv_phase install "$t"
mkdir -p "$QV_BUILD_DIR"
t=$(qv_now)
"$QV_ROOT/scripts/wine-prefix.sh" &
prefix_pid=$!
qv_build
qv_phase build "$t"
wait $prefix_pid
qv_phase build+prefix "$t"

t=$(qv_now)
qv_start_xvfb
export QV_TEST_DISPLAY="$QV_DISPLAY"
qv_start_wine
set +e
# A Wine test process now and then dies at start-up before running anything (seen on a loaded machine, with
# no output at all); one retry of a failed test keeps that from failing the run, and a real fault fails twice.
# A test that passes only on its retry is named at the end, so a flaky test does not go unseen.
log="$QV_BUILD_DIR/ctest-output.log"
ctest --test-dir "$QV_BUILD_DIR" -j"$(nproc)" --output-on-failure --timeout 300 --repeat until-pass:2 "$@" \
    2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
set -e
qv_phase tests "$t"
retried=$(awk 'function name_of(line) { sub(/.*Test +#[0-9]+: /, "", line); sub(/ .*/, "", line); return line }
                /Test +#[0-9]+: .*\*\*\*/ { failed[name_of($0)] = 1 }
                /Test +#[0-9]+: .* Passed/ { n = name_of($0); if (n in failed) print n }' "$log")
if [ -n "$retried" ]; then
    echo "Passed only on retry (flaky; look at them):"
    echo "$retried" | sed 's/^/    /'
fi
[ -d "$QV_BUILD_DIR/screenshots" ] && echo "Screenshots of the window tests: $QV_BUILD_DIR/screenshots"
exit $rc
