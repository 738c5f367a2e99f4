#!/usr/bin/env bash
# The copy and start-up benchmark under Wine (not part of CI: it writes about 2 GB and
# takes a few minutes).
#
#   tools/bench-wine.sh [ROUNDS]     (default 3; each figure is the median of the rounds)
#
# A server folder of three 100 MB files and a thousand 4 KB files is copied
#   - as the front-end refresh (one 100 MB file over the local copy) and
#   - as a restore point (every file of the folder into a new folder),
# by the program's own copy (bench/wine/copy_timing.cpp, through the Windows backend),
# by Windows' own "copy" and "xcopy" under Wine, and by "cp" on Linux for reference.
# The Windows figures are taken from outside, so each has the start of a Wine process in
# it; that start (an empty "cmd /c rem") is measured too and taken off. Then a normal
# launch of an installed client is timed from the start of the process to the start of
# the stand-in Microsoft Access (the launch has no fixed wait before Access is started).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds="${1:-3}"
jobs=${ORV_JOBS:-$(nproc)}
bench="$PWD/build/bench-wine"

if [ "${2:-}" != "--in-display" ]; then
  cmake -S . -B build/windows-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
  cmake --build build/windows-release -j "$jobs" --target orv_app orv_access_standin orv_answer_dialog \
    orv_copy_timing
  rm -rf "$bench"
  mkdir -p "$bench"
  export WINEPREFIX="$bench/wine-prefix"
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$rounds" --in-display
fi

ORV_BUILD="$PWD/build/windows-release"
ORV_WORK="$bench/work"
ORV_SHOTS="$bench/screenshots"
mkdir -p "$ORV_WORK"
source tests/e2e/lib.sh
prepare_wine_prefix >/dev/null 2>&1
read_windows_names

W_BENCH='C:\Bench'
L_BENCH="$(linux_path "$W_BENCH")"
mkdir -p "$L_BENCH/Server" "$L_BENCH/Client" "$L_BENCH/Linux"
echo "== laying out the server folder (3 x 100 MB, 1000 x 4 KB)"
for i in 1 2 3; do
  head -c $((100 * 1024 * 1024)) /dev/urandom >"$L_BENCH/Server/Big $i.accdb"
done
head -c 4096 /dev/urandom >"$L_BENCH/small.bin"
for i in $(seq -w 1 1000); do
  cp "$L_BENCH/small.bin" "$L_BENCH/Server/Small $i.dat"
done
cp "$L_BENCH/Server/Big 1.accdb" "$L_BENCH/Client/Front.accdb"
sync

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Milliseconds of one command, from outside.
outside_ms() {
  local started
  started="$(now_ms)"
  "$@" >/dev/null 2>&1
  echo $(($(now_ms) - started))
}
fresh_restore() { rm -rf "$L_BENCH/Server/Restore" "$L_BENCH/xcopy" "$L_BENCH/Linux/point"; }

declare -A figures
record() {  # NAME COMMAND...
  local name="$1" i
  shift
  for i in $(seq "$rounds"); do
    fresh_restore
    "$@"
  done | median >"$ORV_WORK/$name"
  figures[$name]="$(cat "$ORV_WORK/$name")"
}

program_refresh() {
  timeout 300 wine "$ORV_TOOLS/copy_timing.exe" refresh "$W_BENCH\\Server\\Big 1.accdb" \
    "$W_BENCH\\Client\\Front.accdb" | tr -d '\r' | sed -n 's/^ms=//p'
}
program_restore() {
  timeout 300 wine "$ORV_TOOLS/copy_timing.exe" restore "$W_BENCH\\Server" | tr -d '\r' |
    sed -n 's/^ms=//p'
}
wine_start() { outside_ms timeout 300 wine cmd /c rem; }
wine_copy() {
  outside_ms timeout 300 wine cmd /c copy /y "$W_BENCH\\Server\\Big 1.accdb" \
    "$W_BENCH\\Client\\Front.accdb"
}
wine_xcopy() {
  outside_ms timeout 300 wine xcopy "$W_BENCH\\Server\\*" "$W_BENCH\\xcopy\\" /Y /Q /I
}
linux_cp_refresh() { outside_ms cp "$L_BENCH/Server/Big 1.accdb" "$L_BENCH/Client/Front.accdb"; }
linux_cp_restore() {
  outside_ms bash -c "mkdir '$L_BENCH/Linux/point' && cp '$L_BENCH/Server/'* '$L_BENCH/Linux/point/'"
}

echo "== timing ($rounds rounds each, median)"
record wine_start wine_start
record program_refresh program_refresh
record wine_copy wine_copy
record linux_cp_refresh linux_cp_refresh
record program_restore program_restore
record wine_xcopy wine_xcopy
record linux_cp_restore linux_cp_restore

# Start-up: an installed client's normal launch, to the stand-in Access's start.
install_access_standin
lay_out_server_folder
mkdir -p "$L_CLIENT"
cp "$L_SERVER/Pendrel 4.exe" "$L_CLIENT/$FE_APPLICATION"
cp "$L_SERVER/$USER_GUIDE" "$L_SERVER/$FE_DATABASE" "$L_CLIENT/"
ini_set "$L_SERVER/Settings.ini" Client ServerPath "$W_SERVER"
cp "$L_SERVER/Settings.ini" "$L_CLIENT/Settings.ini"
ini_set "$L_SERVER/Settings.ini" Server InstalledClients "$COMPUTER"
startup() {
  local started mark
  mark="$(access_runs_mark)"
  started="$(now_ms)"
  timeout 60 wine "$W_CLIENT\\$FE_APPLICATION" >/dev/null 2>&1
  if [ "$(access_runs_mark)" -gt "$mark" ]; then
    echo $(($(access_last_start_ms) - started))
  else
    echo "n/a"
  fi
  sleep 2  # the stand-in closes the front end
}
for i in $(seq "$rounds"); do startup; done | median >"$ORV_WORK/startup"
figures[startup]="$(cat "$ORV_WORK/startup")"
timeout 60 wineserver -k || true

start="${figures[wine_start]}"
less_start() { echo $(($1 - start)); }
percent() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%+.0f%%", (a - b) * 100 / b; else print "n/a" }'; }
refresh_windows="$(less_start "${figures[wine_copy]}")"
restore_windows="$(less_start "${figures[wine_xcopy]}")"
echo
echo "| copy | the program | Windows' own (less a Wine start of ${start} ms) | difference | cp on Linux |"
echo "|---|---|---|---|---|"
echo "| front-end refresh, 100 MB | ${figures[program_refresh]} ms | copy: $refresh_windows ms |" \
  "$(percent "${figures[program_refresh]}" "$refresh_windows") | ${figures[linux_cp_refresh]} ms |"
echo "| restore point, 300 MB + 1000 x 4 KB | ${figures[program_restore]} ms | xcopy: $restore_windows ms |" \
  "$(percent "${figures[program_restore]}" "$restore_windows") | ${figures[linux_cp_restore]} ms |"
echo
echo "start-up of a normal launch to the start of Access: ${figures[startup]} ms" \
  "(with a Wine process start of about ${start} ms in it)"
