#!/usr/bin/env bash
# End-to-end runs of the Windows program under Wine, on an installation laid out in a
# scratch folder of the build (the program runs from its server folder):
#   configure  "Pendrel 4.exe /I": the checks run, Access is started minimised or, when
#              none is installed, nothing is; the program ends by itself without a window.
#   launch     the installed launcher's name with a stand-in MSACCESS.EXE registered:
#              the real splash window does the launch, starts Access on the server front
#              end read-only and closes itself 5000 ms later.
# Each run ends with code 0 and writes no application log (nothing went wrong). It leaves
# the prefix's registry as it found it: the Office keys (the trusted location that the
# program adds, the stand-in's InstallRoot) are put back as they were, and on success
# its scratch folder goes too.
# Usage: wine-end-to-end.sh <Windows build folder> configure|launch
# WINEPREFIX and DISPLAY come from the caller (run-tests.sh sets up both).
set -euo pipefail
build=$(cd "$1" && pwd)
scenario=$2
export WINEDEBUG=-all

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

dir="$build/end-to-end-$scenario"
rm -rf "$dir"
mkdir -p "$dir"
printf '%s\r\n' '[Client]' 'FEApplication=Orvane.exe' 'UserGuide=Orvane Guide.pdf' \
  'FEDatabase=Orvane.accdb' 'BEDatabase=Orvane Data.accdb' '[Identification]' 'Product=Orvane' \
  'Organisation=Pendrel Health Trust' '[Server]' 'InstalledClients=' >"$dir/Settings.ini"
for file in "Orvane.accdb" "Orvane Data.accdb" "Orvane Guide.pdf"; do
  echo "$file" >"$dir/$file"
done

# The Office keys of the user and of the machine, saved before the run and put back after
# it, whatever its end.
saved=$(mktemp -d)
trap 'rm -rf "$saved"' EXIT
office_keys=('HKCU\Software\Microsoft\Office' 'HKLM\Software\Microsoft\Office')
# "reg query" ends with 0 for a key that is there and 1 for one that is not.
key_state() {  # KEY
  local code=0
  timeout 60 wine reg query "$1" >/dev/null 2>&1 || code=$?
  echo "$code"
}
for i in "${!office_keys[@]}"; do
  case "$(key_state "${office_keys[$i]}")" in
    0) timeout 60 wine reg export "${office_keys[$i]}" "$(winepath -w "$saved/$i.reg")" /y \
         >/dev/null || fail "the key ${office_keys[$i]} could not be saved" ;;
    1) ;;
    *) fail "the key ${office_keys[$i]} could not be read" ;;
  esac
done
restore_registry() {
  local i status=0
  for i in "${!office_keys[@]}"; do
    timeout 60 wine reg delete "${office_keys[$i]}" /f >/dev/null 2>&1 || true
    if [ "$(key_state "${office_keys[$i]}")" != 1 ]; then
      echo "FAIL: the key ${office_keys[$i]} could not be removed before it is put back" >&2
      status=1
    elif [ -f "$saved/$i.reg" ] &&
      ! timeout 60 wine reg import "$(winepath -w "$saved/$i.reg")" >/dev/null 2>&1; then
      echo "FAIL: the key ${office_keys[$i]} could not be put back from $saved/$i.reg" >&2
      status=1
    fi
  done
  [ "$status" -ne 0 ] || rm -rf "$saved"
  return "$status"
}
trap restore_registry EXIT

office_key='HKLM\Software\Microsoft\Office\16.0\Access\InstallRoot'
case "$scenario" in
  configure)
    program="Pendrel 4"
    cp "$build/Pendrel 4.exe" "$dir/$program.exe"
    timeout 60 wine "$dir/$program.exe" /I || fail "the configure run ended with code $?"
    ;;
  launch)
    program="Orvane"
    cp "$build/Pendrel 4.exe" "$dir/$program.exe"
    mkdir -p "$dir/Access"
    cp "$build/e2e/MSACCESS.exe" "$dir/Access/MSACCESS.EXE"
    timeout 60 wine reg add "$office_key" /v Path /d "$(winepath -w "$dir/Access")" /f >/dev/null
    started=$(date +%s)
    timeout 60 wine "$dir/$program.exe" || fail "the launch ended with code $?"
    elapsed=$(($(date +%s) - started))
    [ "$elapsed" -ge 5 ] || fail "the splash closed after ${elapsed}s, before its 5 seconds"
    # Access is started without being waited for: give the stand-in a moment to write.
    # (tests/e2e/tools/access_standin.cpp: one line per start, the parameters last).
    for _ in $(seq 1 50); do
      [ -s "$dir/Access/access-runs.log" ] && break
      sleep 0.2
    done
    expected="\"$(winepath -w "$dir")\\Orvane.accdb\" /cmd openreadonlydatabase"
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
rm -rf "$dir"
echo "ok: $scenario"
