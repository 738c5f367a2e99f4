#!/usr/bin/env bash
# The copy and start-up benchmark under Wine (not part of CI: it writes about 2 GB and
# takes a few minutes).
#
#   tools/bench-wine.sh [ROUNDS]     (default 5; each figure is the median of the rounds)
#
# A server folder of three 100 MB files and a thousand 4 KB files is copied
#   - as the front-end refresh (one 100 MB file over the local copy) and
#   - as a restore point (every file of the folder into a new folder),
# by the program's own copy (bench/wine/copy_timing.cpp, through the Windows backend),
# by Windows' own "copy" and "xcopy" under Wine, and by "cp" on Linux for reference.
# Every figure is taken from outside, from the start of the process to its end, less
# the same process doing nothing ("copy_timing.exe noop", "cmd /c rem"); the program's
# copy is also timed inside the process. Then a normal
# launch of an installed client is timed from the start of the process to the start of
# the stand-in Microsoft Access (the launch has no fixed wait before Access is started).
set -euo pipefail
# shellcheck source=cmake/wine-fixed-layout.sh
source "$(dirname "$0")/../cmake/wine-fixed-layout.sh"
cd "$(dirname "$0")/.."

rounds="${1:-5}"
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

copy_timing() { timeout 300 wine "$ORV_TOOLS/copy_timing.exe" "$@"; }
inside_ms() { "$@" | tr -d '\r' | sed -n 's/^ms=//p'; }
# The refresh is short beside a process start: ten in one process, for both.
refreshes=10
refresh_args=(refresh "$W_BENCH\\Server\\Big 1.accdb" "$W_BENCH\\Client\\Front.accdb" "$refreshes")
restore_args=(restore "$W_BENCH\\Server")

program_noop() { outside_ms copy_timing noop; }
program_refresh() { outside_ms copy_timing "${refresh_args[@]}"; }
program_refresh_inside() { inside_ms copy_timing "${refresh_args[@]}"; }
program_restore() { outside_ms copy_timing "${restore_args[@]}"; }
program_restore_inside() { inside_ms copy_timing "${restore_args[@]}"; }
wine_noop() { outside_ms timeout 300 wine cmd /c rem; }
# The same ten copies by cmd's own "copy", from a batch file.
for i in $(seq "$refreshes"); do
  printf 'copy /y "%s\\Server\\Big 1.accdb" "%s\\Client\\Front.accdb" >nul\r\n' "$W_BENCH" "$W_BENCH"
done >"$L_BENCH/refresh.cmd"
wine_copy() { outside_ms timeout 300 wine cmd /c "$W_BENCH\\refresh.cmd"; }
wine_xcopy() {
  outside_ms timeout 300 wine xcopy "$W_BENCH\\Server\\*" "$W_BENCH\\xcopy\\" /Y /Q /I
}
linux_cp_refresh() {
  outside_ms bash -c "for i in \$(seq $refreshes); do cp '$L_BENCH/Server/Big 1.accdb' '$L_BENCH/Client/Front.accdb'; done"
}
linux_cp_restore() {
  outside_ms bash -c "mkdir '$L_BENCH/Linux/point' && cp '$L_BENCH/Server/'* '$L_BENCH/Linux/point/'"
}

echo "== timing ($rounds rounds each, median)"
for name in program_noop wine_noop program_refresh program_refresh_inside wine_copy \
  linux_cp_refresh program_restore program_restore_inside wine_xcopy linux_cp_restore; do
  record "$name" "$name"
done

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

percent() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%+.0f%%", (a - b) * 100 / b; else print "n/a" }'; }
program_refresh=$(((figures[program_refresh] - figures[program_noop]) / refreshes))
program_restore=$((figures[program_restore] - figures[program_noop]))
windows_refresh=$(((figures[wine_copy] - figures[wine_noop]) / refreshes))
windows_restore=$((figures[wine_xcopy] - figures[wine_noop]))
echo
echo "Each figure in ms, the median of $rounds rounds, less the process doing nothing" \
  "(the program's ${figures[program_noop]} ms, cmd's ${figures[wine_noop]} ms):"
echo
echo "| copy | the program (inside) | Windows' own | the program against it | cp on Linux |"
echo "|---|---|---|---|---|"
echo "| front-end refresh, 100 MB, one of $refreshes in a process | $program_refresh" \
  "($((figures[program_refresh_inside] / refreshes))) | copy: $windows_refresh |" \
  "$(percent "$program_refresh" "$windows_refresh") | $((figures[linux_cp_refresh] / refreshes)) |"
echo "| restore point, 3 x 100 MB + 1000 x 4 KB | $program_restore (${figures[program_restore_inside]}) |" \
  "xcopy: $windows_restore | $(percent "$program_restore" "$windows_restore") |" \
  "${figures[linux_cp_restore]} |"
echo
echo "start-up of a normal launch to the start of Access: ${figures[startup]} ms, from the" \
  "start of the launcher's process to the stand-in's first line, so with two Wine process" \
  "starts (about ${figures[program_noop]} ms each) in it"
