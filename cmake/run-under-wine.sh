#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest, with Wine's own diagnostics silenced.
# WINEPREFIX and DISPLAY come from the caller (run-tests.sh sets up both).
# shellcheck source=cmake/wine-fixed-layout.sh
source "$(dirname "$0")/wine-fixed-layout.sh"
export WINEDEBUG=-all
# The Wine server, the system programs (services.exe and those it starts) that its first
# program brings up, and the desktop process (explorer.exe /desktop) that the first program
# to make a window brings up, inherit that program's output (the desktop its error output)
# and keep it open until the server ends: ctest would wait for this test until every
# other test's Windows programs had ended too. So they are started by a throwaway program
# with no output at all that makes a hidden window and ends (rundll32 calling
# GetDesktopWindow), and no test program starts before they run: under a lock on the
# prefix, which the test programs that ctest starts together take in turn, the server is
# started when none runs (it stays five seconds after its last program) and the throwaway
# program runs, which brings up whatever of them is not running yet and ends at once when
# all are. The lock is held by flock alone (-o), not by the programs it starts, and waited
# for 60 seconds at most. A prefix that is not there yet is not locked: flock would make a
# file in its place, where Wine must make a folder.
prefix=${WINEPREFIX:-$HOME/.wine}
start_quietly=(bash -c 'wineserver -p5; timeout 60 wine rundll32 user32.dll,GetDesktopWindow')
if [ -d "$prefix" ]; then
  flock -o -w 60 "$prefix" "${start_quietly[@]}" </dev/null >/dev/null 2>&1 || true
else
  "${start_quietly[@]}" </dev/null >/dev/null 2>&1 || true
fi
exec wine "$@"
