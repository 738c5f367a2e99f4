#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest, with Wine's own diagnostics silenced.
# WINEPREFIX and DISPLAY come from the caller (run-tests.sh sets up both).
export WINEDEBUG=-all
# The Wine server, when none runs yet, is started here with no output of its own and kept
# for a few seconds after its last program: one started by the "wine" below would hold this
# test's output open, and ctest would wait for it until every other test's Windows programs
# had ended too. (It ends at once, with nothing said, when a server runs.)
wineserver -p5 </dev/null >/dev/null 2>&1 || true
exec wine "$@"
