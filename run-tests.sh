#!/usr/bin/env bash
# Builds and runs every test of the project on a Debian machine: the native unit and
# contract tests (Debug), the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the native Release build with the benchmarks (its tests and
# one short run of the benchmarks), and the Windows program in Release, the build that
# ships, with its contract tests and the end-to-end scenarios under Wine. Installs what
# it needs.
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

# The Windows build that ships, and that every Windows test runs on.
windows_build=build/windows-release

# The Windows tests, run inside one virtual display session (see windows_stage): the
# contract and backend tests through ctest, then the end-to-end scenarios, then the ctest
# tests once more in the same prefix, as a developer runs them again after this script,
# each Wine step with its own time limit. Then the prefix itself is checked: each run of
# the ctest tests must leave the Office keys of the registry as it found them (the fresh
# prefix's, then the scenarios'), and no test may leave a scratch folder in the user's
# temporary or profile folder, a parent key of its registry keys, or a scratch folder of
# the end-to-end runs in the build. What stayed fails the stage, named.
#
# The stage gives the same result in every language the machine is set to. So that a test
# that goes by the system's translated words cannot come back unseen, the dialog helper's
# own tests run once more with the machine set to German (second_language below), after a
# check that Wine then really speaks German.
second_language=de_DE.UTF-8
if [ "${1:-}" = "--windows-tests-in-display" ]; then
  source cmake/wine-fixed-layout.sh
  stage_started=$SECONDS
  ORV_BUILD="$PWD/$windows_build"
  source tests/e2e/lib.sh
  echo "== creating the Wine prefix"
  prepare_wine_prefix
  # One Wine server for the whole stage, and the system programs and the desktop process
  # that its first program brings up, all with no output of their own: they inherit the
  # output of the program that starts them and keep it open, so that a command
  # substitution, or ctest, would wait for them to end (cmake/run-under-wine.sh).
  wineserver -p </dev/null >/dev/null 2>&1 || true
  timeout 60 wine rundll32 user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
  saved="$PWD/build/wine-stage"
  rm -rf "$saved"
  status=0
  save_office_keys "$saved/fresh" || status=1
  echo "== Windows tests under Wine (prefix ready after $((SECONDS - stage_started)) s)"
  timeout 900 ctest --test-dir "$windows_build" -j "$jobs" --output-on-failure || status=$?
  office_keys_as_saved "$saved/fresh" || status=1
  echo "== Windows tests done after $((SECONDS - stage_started)) s"
  timeout 900 tests/e2e/run-scenarios.sh "$windows_build" || status=1
  save_office_keys "$saved/scenarios" || status=1
  echo "== Windows tests under Wine again, in the same prefix"
  timeout 900 ctest --test-dir "$windows_build" -j "$jobs" --output-on-failure || status=$?
  office_keys_as_saved "$saved/scenarios" || status=1
  echo "== the dialog helper's tests again, with the machine set to $second_language"
  if speaks_another_language "$second_language"; then
    env -u LANGUAGE LANG="$second_language" LC_ALL="$second_language" timeout 300 \
      ctest --test-dir "$windows_build" -R '^win32\.e2e\.tools$' --output-on-failure || status=$?
  else
    status=1
  fi
  echo "== what the Windows tests left behind"
  if windows_tests_leftovers "$ORV_BUILD"; then
    echo "    nothing"
  else
    status=1
  fi
  [ "$status" -ne 0 ] || rm -rf "$saved"
  timeout 60 wineserver -k || true
  echo "== Wine stage: $((SECONDS - stage_started)) s"
  exit "$status"
fi

install_missing cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev googletest \
  locales

# The second language of the Wine stage, generated when the machine does not have it yet.
if ! locale -a 2>/dev/null | grep -qix "${second_language/UTF-8/utf8}"; then
  echo "== generating the locale $second_language"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd localedef -i "${second_language%%.*}" -f UTF-8 "$second_language"
fi

echo "== native build and tests"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/native -j "$jobs"
ctest --test-dir build/native -j "$jobs" --output-on-failure

echo "== sanitizer build and tests"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize -j "$jobs" --output-on-failure

# The README's benchmark command builds this folder: building it here keeps it working.
echo "== native Release build with the benchmarks, its tests and one short benchmark run"
cmake -S . -B build/native-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORV_BENCH=ON
cmake --build build/native-release -j "$jobs"
ctest --test-dir build/native-release -j "$jobs" --output-on-failure
build/native-release/orv_bench --benchmark_min_time=0.01

# The program as it ships; the same build holds the copies that tools/bench-wine.sh times.
echo "== Windows build (Release)"
install_missing g++-mingw-w64-x86-64 wine wine64 xvfb xauth fonts-wine googletest imagemagick binutils
cmake -S . -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build "$windows_build" -j "$jobs"

# A fresh Wine prefix for every run. The exports of the Office keys that a failed restore
# of an earlier run kept (cmake/wine-end-to-end.sh) belong to the prefix that goes here,
# and go with it.
export WINEPREFIX="$PWD/build/wine-prefix"
rm -rf "$WINEPREFIX" "$windows_build"/end-to-end-*.registry
export ORV_JOBS="$jobs"
# A 24-bit screen of 1024 x 768, so that the screenshots show the windows' colours.
timeout 1200 xvfb-run -a -s "-screen 0 1024x768x24" "$0" --windows-tests-in-display
