#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest, with Wine's own diagnostics silenced.
# WINEPREFIX and DISPLAY come from the caller (run-tests.sh sets up both).
# shellcheck source=cmake/wine-fixed-layout.sh
source "$(dirname "$0")/wine-fixed-layout.sh"
export WINEDEBUG=-all
# The Wine server, and the system programs (services.exe and those it starts) that its
# first program brings up, inherit that program's output and keep it open: ctest would
# wait for this test until every other test's Windows programs had ended too. When no
# server runs yet, both are started here with no output at all; the server stays five
# seconds after its last program.
if wineserver -p5 </dev/null >/dev/null 2>&1; then
  timeout 60 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
fi
exec wine "$@"
