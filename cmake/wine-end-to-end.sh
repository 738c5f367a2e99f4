#!/usr/bin/env bash
# End-to-end runs of the Windows program under Wine, on an installation laid out in a
# scratch folder of the build (the program runs from its server folder):
#   configure  "Pendrel 4.exe /I": the checks run, Access is started minimised or, when
#              none is installed, nothing is; the program ends by itself without a window.
#   launch     the installed launcher's name with a stand-in MSACCESS.EXE registered:
#              the real splash window does the launch, starts Access on the server front
#              end read-only and closes itself 5000 ms later.
# Each run ends with code 0 and writes no application log (nothing went wrong).
#
# It leaves the prefix's registry as it found it. The Office keys of the user and of the
# machine (where the program adds its trusted location and this script registers the
# stand-in) are exported before the run, into a folder of the build, and again after it;
# where they differ, the smallest key that holds every difference is removed and, when it
# was there before, put back from the first export; then the key must export as before.
# A key that the run did not change is not touched. What cannot be read or put back fails
# the run with Wine's own words and exit code, and the folder with the exports stays
# (cmake/wine-registry.sh has the commands, and what of them is tried again). Those exports
# are then the only record of the keys as they were: a later run that finds them changes
# nothing and fails, naming the folder, until they have been dealt with.
#
# Every step has its own time limit; in the worst case they add up to 190 s, inside the
# 200 s that ctest gives the test (cmake/windows.cmake), so that ctest never ends this
# script before it has put the registry back.
#
# Usage: wine-end-to-end.sh <Windows build folder> configure|launch
# WINEPREFIX and DISPLAY come from the caller (run-tests.sh sets up both).
set -euo pipefail
# shellcheck source=cmake/wine-fixed-layout.sh
source "$(dirname "$0")/wine-fixed-layout.sh"
build=$(cd "$1" && pwd)
scenario=$2
export WINEDEBUG=-all

start_limit=20    # the start of the Wine server and its system programs
reg_limit=10      # each "wine reg" command: 2 exports before, 1 add, 2 x 4 after: 110 s
program_limit=40  # the program's run
log_limit=10      # the stand-in's record of its start
lock_limit=10     # the stand-in's end, and the scratch folder's removal

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

dir="$build/end-to-end-$scenario"
saved="$build/end-to-end-$scenario.registry"
# The exports that a restore which failed has kept: the keys as they were before that run.
# Taking the keys as they are now for "before" would lose them.
if [ -e "$saved" ]; then
  fail "the exports of an earlier run whose restore failed are still in $saved: put the" \
    "Office keys back as they hold them (or make sure that they are as they should be)," \
    "then remove the folder and run again. Nothing has been changed."
fi

# The Wine server and its system programs, started without this script's output when
# none runs yet (see run-under-wine.sh).
code=0
timeout "$start_limit" "$(dirname "$0")/run-under-wine.sh" cmd /c exit </dev/null >/dev/null 2>&1 ||
  code=$?
[ "$code" -eq 0 ] || fail "the Wine server could not be started: \"wine cmd /c exit\" ended with code $code"

rm -rf "$dir"
mkdir -p "$dir" "$saved"
printf '%s\r\n' '[Client]' 'FEApplication=Orvane.exe' 'UserGuide=Orvane Guide.pdf' \
  'FEDatabase=Orvane.accdb' 'BEDatabase=Orvane Data.accdb' '[Identification]' 'Product=Orvane' \
  'Organisation=Pendrel Health Trust' '[Server]' 'InstalledClients=' >"$dir/Settings.ini"
for file in "Orvane.accdb" "Orvane Data.accdb" "Orvane Guide.pdf"; do
  echo "$file" >"$dir/$file"
done

# ---- The registry ------------------------------------------------------------------------

# shellcheck source=cmake/wine-registry.sh
source "$(dirname "$0")/wine-registry.sh"
REG_LIMIT=$reg_limit

# The Office keys of the user and of the machine, saved before the run. When one cannot
# be read, nothing has been changed yet: the run's folders go, and it fails.
for i in "${!OFFICE_KEYS[@]}"; do
  if ! export_key "${OFFICE_KEYS[$i]}" "$saved/before-$i.reg"; then
    said=$(reg_said export)
    rm -rf "$dir" "$saved"
    fail "the key ${OFFICE_KEYS[$i]} could not be read before the run: $said"
  fi
done

# Puts back what the run changed in each Office key; returns 1 when a key cannot be read
# or put back, and keeps the exports.
restore_registry() {
  local i status=0 before after root
  for i in "${!OFFICE_KEYS[@]}"; do
    local key=${OFFICE_KEYS[$i]}
    if ! export_key "$key" "$saved/after-$i.reg"; then
      echo "FAIL: the key $key could not be read after the run: $(reg_said export)" >&2
      status=1
      continue
    fi
    before=$(key_lines "$saved/before-$i.reg")
    after=$(key_lines "$saved/after-$i.reg")
    root=$(changed_root "$before" "$after")
    [ -n "$root" ] || continue
    # (A key that is gone already is what is asked for.)
    reg_run delete "$root" /f
    if [ "$REG_CODE" -ne 0 ] && ! key_was_not_found; then
      echo "FAIL: the key $root, changed by the run, could not be removed: $(reg_said delete)" >&2
      status=1
      continue
    fi
    if has_key "$before" "$root"; then
      import_file_for "$root" "$before" "$saved/restore-$i.reg"
      reg_run import "$(windows_path "$saved/restore-$i.reg")"
      if [ "$REG_CODE" -ne 0 ]; then
        echo "FAIL: the key $root could not be put back: $(reg_said import)" >&2
        status=1
        continue
      fi
    fi
    if ! export_key "$key" "$saved/restored-$i.reg"; then
      echo "FAIL: the key $key could not be read after it was put back: $(reg_said export)" >&2
      status=1
    elif [ "$(key_lines "$saved/restored-$i.reg")" != "$before" ]; then
      echo "FAIL: the key $key is not as it was before the run after $root was put back" >&2
      status=1
    fi
  done
  if [ "$status" -ne 0 ]; then
    echo "The exports of the Office keys before and after the run stay in $saved" >&2
  else
    rm -rf "$saved"
  fi
  return "$status"
}
trap 'restore_registry || true' EXIT

# ---- The run -----------------------------------------------------------------------------

office_key='HKLM\Software\Microsoft\Office\16.0\Access\InstallRoot'
case "$scenario" in
  configure)
    program="Pendrel 4"
    cp "$build/Pendrel 4.exe" "$dir/$program.exe"
    timeout "$program_limit" wine "$dir/$program.exe" /I || fail "the configure run ended with code $?"
    ;;
  launch)
    program="Orvane"
    cp "$build/Pendrel 4.exe" "$dir/$program.exe"
    mkdir -p "$dir/Access"
    cp "$build/e2e/MSACCESS.exe" "$dir/Access/MSACCESS.EXE"
    reg_run add "$office_key" /v Path /d "$(windows_path "$dir/Access")" /f
    [ "$REG_CODE" -eq 0 ] || fail "the stand-in could not be registered: $(reg_said add)"
    started=$(date +%s)
    timeout "$program_limit" wine "$dir/$program.exe" || fail "the launch ended with code $?"
    elapsed=$(($(date +%s) - started))
    [ "$elapsed" -ge 5 ] || fail "the splash closed after ${elapsed}s, before its 5 seconds"
    # Access is started without being waited for: give the stand-in a moment to write.
    # (tests/e2e/tools/access_standin.cpp: one line per start, the parameters last).
    for _ in $(seq 1 $((log_limit * 5))); do
      [ -s "$dir/Access/access-runs.log" ] && break
      sleep 0.2
    done
    expected="\"$(windows_path "$dir")\\Orvane.accdb\" /cmd openreadonlydatabase"
    actual=$(tr -d '\r' <"$dir/Access/access-runs.log" 2>/dev/null | cut -f4 || true)
    [ "$actual" = "$expected" ] || fail "Access was started with [$actual], not [$expected]"
    ;;
  *)
    fail "no such scenario: $scenario"
    ;;
esac

if [ -e "$dir/$program.log" ]; then
  cat "$dir/$program.log" >&2
  fail "the program logged an error"
fi
trap - EXIT
restore_registry || exit 1
# A stand-in Access that the run started may still have the front end open, or open it
# yet (the program does not wait for it): the folder goes once no lock is there, and its
# removal is tried again until it is gone.
for _ in $(seq 1 $((lock_limit * 5))); do
  if ! compgen -G "$dir/*.laccdb" >/dev/null && rm -rf "$dir" 2>/dev/null && [ ! -e "$dir" ]; then
    echo "ok: $scenario"
    exit 0
  fi
  sleep 0.2
done
fail "the scratch folder $dir could not be removed; it holds: $(ls -A "$dir" | tr '\n' ' ')"
