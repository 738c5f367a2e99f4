#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest, with Wine's own diagnostics silenced.
# WINEPREFIX and DISPLAY come from the caller (run-tests.sh sets up both).
export WINEDEBUG=-all
exec wine "$@"
