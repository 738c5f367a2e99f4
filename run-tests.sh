#!/usr/bin/env bash
# Builds and runs every test of the project on a Debian machine: the native unit and
# contract tests, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the Windows build with its contract tests under Wine. Installs what it needs.
#
# ORV_JOBS sets the number of parallel build and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")"

jobs=${ORV_JOBS:-$(nproc)}

# Installs the Debian packages that are missing, with one "apt-get update" per run.
apt_updated=""
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  local sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  if [ -z "$apt_updated" ]; then
    $sudo_cmd apt-get update -qq
    apt_updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The Windows tests, run inside one virtual display session (see windows_stage): the
# contract and backend tests through ctest, then the end-to-end scenarios, each Wine step
# with its own time limit.
if [ "${1:-}" = "--windows-tests-in-display" ]; then
  stage_started=$SECONDS
  ORV_BUILD="$PWD/build/windows"
  source tests/e2e/lib.sh
  echo "== creating the Wine prefix"
  prepare_wine_prefix
  echo "== Windows tests under Wine (prefix ready after $((SECONDS - stage_started)) s)"
  status=0
  timeout 900 ctest --test-dir build/windows -j "$jobs" --output-on-failure || status=$?
  echo "== Windows tests done after $((SECONDS - stage_started)) s"
  timeout 900 tests/e2e/run-scenarios.sh build/windows || status=1
  timeout 60 wineserver -k || true
  echo "== Wine stage: $((SECONDS - stage_started)) s"
  exit "$status"
fi

install_missing cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev googletest

echo "== native build and tests"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/native -j "$jobs"
ctest --test-dir build/native -j "$jobs" --output-on-failure

echo "== sanitizer build and tests"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize -j "$jobs" --output-on-failure

echo "== Windows build"
install_missing g++-mingw-w64-x86-64 wine wine64 xvfb xauth fonts-wine googletest imagemagick binutils
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build/windows -j "$jobs"

# A fresh Wine prefix for every run.
export WINEPREFIX="$PWD/build/wine-prefix"
rm -rf "$WINEPREFIX"
export ORV_JOBS="$jobs"
# A 24-bit screen of 1024 x 768, so that the screenshots show the windows' colours.
timeout 1200 xvfb-run -a -s "-screen 0 1024x768x24" "$0" --windows-tests-in-display
