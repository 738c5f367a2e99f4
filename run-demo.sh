#!/usr/bin/env bash
# The main job, on a fresh Debian machine: installs what it needs, builds the Windows
# program as it ships (the Release build, build/windows-release/Pendrel 4.exe), lays out
# a demonstration server folder, installs a client with the setup wizard and starts it,
# under Wine, and leaves the screenshots and the logs in build/demo/.
#
#   ./run-demo.sh                        answers the wizard itself, on a virtual display
#   DISPLAY=:0 ./run-demo.sh             the same on your own display, to watch
#   ORV_DEMO_INTERACTIVE=1 ./run-demo.sh on your display; you click through the wizard
#
# There is no Microsoft Access under Wine: the stand-in Access of the tests
# (tests/e2e/tools/access_standin.cpp) is registered in its place, so the launcher's
# start of Access can be seen in build/demo/logs/access-runs.log.
set -euo pipefail
cd "$(dirname "$0")"

jobs=${ORV_JOBS:-$(nproc)}
demo="$PWD/build/demo"
windows_build="$PWD/build/windows-release"

# Inside the display: the demonstration itself.
if [ "${1:-}" = "--in-display" ]; then
  source cmake/wine-fixed-layout.sh
  ORV_BUILD="$windows_build"
  ORV_WORK="$demo/work"
  ORV_SHOTS="$demo/screenshots"
  source tests/e2e/lib.sh
  set +e

  echo "== the Wine prefix ($WINEPREFIX)"
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    prepare_wine_prefix
  fi
  read_windows_names || { echo "Wine did not report the user's folders"; exit 1; }
  install_access_standin
  echo "== the demonstration server folder: $W_SERVER"
  lay_out_server_folder
  rm -rf "$L_CLIENT"
  start_screenshot_watcher

  demo_answers() {
    answer --title "Setup - Client Install" --button Install --shot "$(shot 1-setup-welcome)" \
      --press Install --timeout 60 && seen welcome &&
      answer --title "Setup - Client Install" --button-disabled Cancel \
        --shot "$(shot 2-setup-working)" --timeout 60 &&
      answer --title "Setup - Client Install" --button "Run Orvane 4" \
        --shot "$(shot 3-setup-finish)" --press "Run Orvane 4" --timeout 90 &&
      answer --title Launching --shot "$(shot 4-splash)" --timeout 60
  }
  echo "== the setup wizard: \"$W_SERVER\\Pendrel 4.exe\""
  if [ "${ORV_DEMO_INTERACTIVE:-0}" = 1 ]; then
    echo "   click Install, then Run Orvane 4"
    timeout 600 wine "$W_SERVER\\Pendrel 4.exe"
  else
    start_answers demo_answers
    # The chain goes on after the wizard has ended: the splash of the client it started.
    ORV_ANSWER_GRACE=300 run_program 120 20 "$W_SERVER\\Pendrel 4.exe"
    if [ -n "$NOT_YET" ]; then
      echo "   the setup wizard did not show: this build does not have it yet"
    elif [ "$ANSWERS_STATUS" -ne 0 ]; then
      echo "   the wizard did not go through all its pages (see above)"
    fi
  fi
  # The installed launcher runs on by itself for five seconds after it starts Access.
  timeout 60 wineserver -w
  stop_screenshot_watcher

  mkdir -p "$demo/logs"
  cp "$L_ACCESS/access-runs.log" "$demo/logs/" 2>/dev/null
  for log in "$L_SERVER"/*.log "$L_CLIENT"/*.log; do
    [ -f "$log" ] && cp "$log" "$demo/logs/"
  done
  cp "$ORV_WORK"/*.log "$demo/logs/" 2>/dev/null
  echo "== installed client: $W_CLIENT"
  ls "$L_CLIENT" 2>/dev/null | sed 's/^/   /'
  echo "== screenshots in $demo/screenshots:"
  ls "$demo/screenshots" | sed 's/^/   /'
  echo "== logs in $demo/logs (the program's own log, named after it, is there only when"
  echo "   it reported an error):"
  ls "$demo/logs" | sed 's/^/   /'
  exit 0
fi

# Installs the Debian packages that are missing.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  local sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing cmake ninja-build g++-mingw-w64-x86-64 googletest wine wine64 xvfb xauth \
  fonts-wine imagemagick

echo "== building the Windows program (Release)"
# (--no-warn-unused-cli: a folder configured before, by run-tests.sh say, has no use for
# the toolchain file again.)
cmake -S . -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake --no-warn-unused-cli >/dev/null
cmake --build "$windows_build" -j "$jobs" --target orv_app orv_access_standin orv_answer_dialog

rm -rf "$demo"
mkdir -p "$demo"
export WINEPREFIX="${WINEPREFIX:-$demo/wine-prefix}"
if [ -n "${DISPLAY:-}" ] || [ "${ORV_DEMO_INTERACTIVE:-0}" = 1 ]; then
  "$0" --in-display
else
  xvfb-run -a -s "-screen 0 1024x768x24" "$0" --in-display
fi
