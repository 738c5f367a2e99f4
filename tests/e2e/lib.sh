# shellcheck shell=bash disable=SC2034  # the variables are the scenarios' own
# Shared by the end-to-end scenarios, the demonstration and the Wine stage of run-tests.sh:
# paths inside the Wine prefix, Wine starts with their own time limits, the
# dialog-answering helper, screenshots, the settings files, the checks, and what the
# Windows tests must not leave behind. Sourced, not run.
#
# Needs: WINEPREFIX (a prefix made by wineboot), DISPLAY (a virtual or real X display),
# ORV_BUILD (the Windows build folder), ORV_WORK (a scratch folder of this run) and
# ORV_SHOTS (where the screenshots go).

export WINEDEBUG=-all
# No Mono/Gecko prompts, and no desktop menu entries for the shortcuts the setup makes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

ORV_TOOLS="$ORV_BUILD/e2e"
ORV_PROGRAM="$ORV_BUILD/Pendrel 4.exe"

# The server folder, the stand-in Microsoft Access and their files, as Windows names them.
W_SERVER='C:\Orvane Server'
W_ACCESS='C:\Program Files\Microsoft Office\root\Office16'
ACCESS_VERSION=16
FE_DATABASE='Orvane.accdb'
BE_DATABASE='Orvane Data.accdb'
USER_GUIDE='Orvane User Guide.pdf'
FE_APPLICATION='Orvane.exe'

# ---- The Wine prefix --------------------------------------------------------------------

# Makes the prefix named by WINEPREFIX (which must not exist yet) ready for the program.
prepare_wine_prefix() {
    timeout 180 wine wineboot -i
    timeout 120 wineserver -w
    # Without a window manager every closed window would cost two seconds.
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
    timeout 60 wineserver -w
    # The prefix's fonts folder stays empty; without these the windows draw fallback glyphs.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
}

# ---- Paths ----------------------------------------------------------------------------

# The Linux path of a Windows path on the prefix's C: drive.
linux_path() {
    local rest="${1#[Cc]:}"
    printf '%s/drive_c%s' "$WINEPREFIX" "${rest//\\//}"
}

# The Windows path (Wine's Z: drive) of a Linux path, windows_path, and the registry
# commands that the Wine stage's checks below use.
# shellcheck source=cmake/wine-registry.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/wine-registry.sh"

L_SERVER="$(linux_path "$W_SERVER")"
L_ACCESS="$(linux_path "$W_ACCESS")"

# Reads the user's folders and the computer's name as Windows reports them: W_APPDATA,
# W_CLIENT (the per-user client folder) and L_CLIENT, W_PROGRAMS, W_DESKTOP, COMPUTER.
read_windows_names() {
    local out
    out="$(timeout 60 wine cmd /c 'echo %APPDATA%&echo %USERPROFILE%&echo %COMPUTERNAME%' \
        2>/dev/null | tr -d '\r')"
    W_APPDATA="$(sed -n 1p <<<"$out")"
    W_DESKTOP="$(sed -n 2p <<<"$out")\\Desktop"
    COMPUTER="$(sed -n 3p <<<"$out")"
    W_CLIENT="$W_APPDATA\\Orvane"
    L_CLIENT="$(linux_path "$W_CLIENT")"
    W_PROGRAMS="$W_APPDATA\\Microsoft\\Windows\\Start Menu\\Programs"
    [ -n "$W_APPDATA" ] && [ -n "$COMPUTER" ]
}

# ---- The server folder ------------------------------------------------------------------

write_server_settings() {  # FILE
    printf '%s\r\n' \
        '[Client]' 'ServerPath=' "FEApplication=$FE_APPLICATION" "UserGuide=$USER_GUIDE" \
        "FEDatabase=$FE_DATABASE" "BEDatabase=$BE_DATABASE" \
        '[Identification]' 'Product=Orvane' 'Organisation=Demonstration Organisation' \
        '[Server]' 'Upgrade=' 'InstalledClients=' 'DaysBetweenCompaction=28' >"$1"
}

# Front end, back end, user guide, settings and the setup program, as an administrator
# puts them on the server.
lay_out_server_folder() {
    rm -rf "$L_SERVER"
    mkdir -p "$L_SERVER"
    cp "$ORV_PROGRAM" "$L_SERVER/Pendrel 4.exe"
    write_server_settings "$L_SERVER/Settings.ini"
    printf 'Orvane front end, version 1\r\n' >"$L_SERVER/$FE_DATABASE"
    printf 'Orvane back end: the shared data\r\n' >"$L_SERVER/$BE_DATABASE"
    printf '%%PDF-1.4 Orvane User Guide\r\n' >"$L_SERVER/$USER_GUIDE"
}

# ---- Checks -----------------------------------------------------------------------------

CHECKS_FAILED=0
check() {  # check DESCRIPTION COMMAND...
    local what="$1"
    shift
    if "$@"; then
        echo "    ok: $what"
    else
        echo "    FAILED: $what"
        CHECKS_FAILED=$((CHECKS_FAILED + 1))
    fi
}
same_text() { [ "$1" = "$2" ] || { echo "      got \"$1\", expected \"$2\""; return 1; }; }
has_text() { grep -qF -- "$2" <<<"$1" || { echo "      \"$2\" not in: $1"; return 1; }; }
is_file() { [ -f "$1" ] || { echo "      missing: $1"; return 1; }; }
no_file() { [ ! -e "$1" ] || { echo "      still there: $1"; return 1; }; }

# ---- Settings files ---------------------------------------------------------------------

# A key of a private-profile file, blanks around the value removed; section and key
# compare without regard to case, as Windows reads them.
ini_get() {  # FILE SECTION KEY
    [ -f "$1" ] || return 0
    awk -v section="$2" -v key="$3" '
        { sub(/\r$/, "") }
        /^[ \t]*\[/ { s = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", s); inside = tolower(s) == tolower(section); next }
        inside && index($0, "=") {
            k = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
            if (tolower(k) == tolower(key)) {
                v = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit
            }
        }' "$1"
}

# Sets a key (CR LF lines), adding the section or the key where missing.
ini_set() {  # FILE SECTION KEY VALUE
    local file="$1" tmp="$1.tmp"
    touch "$file"
    # The value through the environment: awk -v would take its backslashes for escapes.
    VALUE="$4" awk -v section="$2" -v key="$3" '
        BEGIN { value = ENVIRON["VALUE"] }
        function emit() { printf "%s=%s\r\n", key, value; done = 1 }
        { sub(/\r$/, "") }
        /^[ \t]*\[/ {
            if (inside && !done) emit()
            s = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", s); inside = tolower(s) == tolower(section)
            printf "%s\r\n", $0; next
        }
        inside && index($0, "=") {
            k = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
            if (tolower(k) == tolower(key)) { if (!done) emit(); next }
        }
        { printf "%s\r\n", $0 }
        END { if (!done) { if (!inside) printf "[%s]\r\n", section; emit() } }' "$file" >"$tmp"
    mv "$tmp" "$file"
}

# ---- Registry ---------------------------------------------------------------------------

# The data of one registry value as "reg query" prints it, or nothing. Like every "reg"
# command of the tests, it runs in one fixed language (cmake/wine-registry.sh).
reg_value() {  # KEY VALUE
    timeout 60 "${IN_FIXED_LANGUAGE[@]}" wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit }' || true
}

# Every entry of the key and its sub-keys, as "reg query /s" prints them.
reg_tree() {  # KEY
    timeout 60 "${IN_FIXED_LANGUAGE[@]}" wine reg query "$1" /s 2>/dev/null | tr -d '\r' || true
}

# The stand-in answers as Microsoft Access of the given version: its InstallRoot key in
# the machine's registry names the folder of MSACCESS.EXE.
install_access_standin() {
    mkdir -p "$L_ACCESS"
    cp "$ORV_TOOLS/MSACCESS.exe" "$L_ACCESS/MSACCESS.EXE"
    rm -f "$L_ACCESS/access-runs.log"
    printf '[StandIn]\r\nOpenMilliseconds=1500\r\n' >"$L_ACCESS/access-standin.ini"
    timeout 60 "${IN_FIXED_LANGUAGE[@]}" wine reg add "HKLM\\Software\\Microsoft\\Office\\$ACCESS_VERSION.0\\Access\\InstallRoot" \
        /v Path /t REG_SZ /d "$W_ACCESS" /f >/dev/null 2>&1
}

# The stand-in's recorded starts since the mark, as "show TAB parameters" lines.
access_runs_since() {  # LINE-COUNT-MARK
    [ -f "$L_ACCESS/access-runs.log" ] || return 0
    tail -n "+$(($1 + 1))" "$L_ACCESS/access-runs.log" | tr -d '\r' | cut -f3-
}
access_runs_mark() {
    if [ -f "$L_ACCESS/access-runs.log" ]; then wc -l <"$L_ACCESS/access-runs.log"; else echo 0; fi
}
# The time (ms since 1970) of the last recorded start.
access_last_start_ms() {
    tail -n 1 "$L_ACCESS/access-runs.log" | cut -f1
}

# ---- Screenshots ------------------------------------------------------------------------

# The helper asks for a screenshot by creating a marker file; a watcher in the background
# takes the picture of the whole display and removes the marker.
start_screenshot_watcher() {
    ORV_MARKERS="$ORV_WORK/screenshot-requests"
    mkdir -p "$ORV_MARKERS" "$ORV_SHOTS"
    touch "$ORV_WORK/watching"
    (
        while [ -e "$ORV_WORK/watching" ]; do
            for marker in "$ORV_MARKERS"/*.request; do
                [ -e "$marker" ] || continue
                name="$(basename "$marker" .request)"
                sleep 0.3  # let the window finish painting
                import -window root "$ORV_SHOTS/$name.png" 2>/dev/null ||
                    echo "    (screenshot $name could not be taken)"
                rm -f "$marker"
            done
            sleep 0.1
        done
    ) &
    ORV_WATCHER=$!
}
stop_screenshot_watcher() {
    rm -f "$ORV_WORK/watching"
    wait "$ORV_WATCHER" 2>/dev/null || true
}
# The helper's argument that asks for a screenshot of that name.
shot() {
    windows_path "$ORV_MARKERS/$1.request"
}

# ---- Running the program with answers ---------------------------------------------------

# The dialog-answering helper, with a time limit of its own.
answer() {
    timeout 150 wine "$ORV_TOOLS/answer-dialog.exe" "$@"
}

# Starts a chain of answers in the background: a function that calls "answer" once per
# window, in order. Each step that found its window is counted in $ORV_WORK/seen.
start_answers() {  # FUNCTION
    : >"$ORV_WORK/seen"
    ("$1") >"$ORV_WORK/answers.log" 2>&1 &
    ORV_ANSWERS=$!
}
seen() { echo "$1" >>"$ORV_WORK/seen"; }
seen_count() { wc -l <"$ORV_WORK/seen"; }

# Runs a Windows program to its end (at most LIMIT seconds), then gives the answers a few
# seconds more (ORV_ANSWER_GRACE tenths of a second, 30 unless set). With PROBE above 0,
# a program none of whose windows has been answered PROBE seconds after its start is
# ended, and so is told apart:
#   - it showed no window at all, and the helper found none of its windows (nor had it
#     found one when the program ended by itself): a role that is not built yet, NOT_YET
#     is set;
#   - it showed a window, or the helper found one, that was not answered: that fails the
#     scenario (a failed check), with what the helper saw and the program's windows.
# Sets PROGRAM_STATUS (its exit code, 124 after the limit), PROGRAM_END_MS, NOT_YET and
# ANSWERS_STATUS (0 when every answer was given).
run_program() {  # LIMIT PROBE WINDOWS-PATH [ARGUMENTS...]
    local limit="$1" probe="$2" started unanswered=""
    shift 2
    NOT_YET=""
    rm -f "$ORV_WORK/windows.log"
    started="$(date +%s)"
    timeout "$limit" wine "$@" >"$ORV_WORK/program.log" 2>&1 &
    local program=$!
    while kill -0 "$program" 2>/dev/null; do
        if [ "$probe" -gt 0 ] && [ "$(seen_count)" -eq 0 ] &&
            [ $(($(date +%s) - started)) -ge "$probe" ]; then
            if helper_found_a_window || program_shows_windows "${1##*\\}"; then
                unanswered=1
            else
                NOT_YET=1
            fi
            kill "$program" 2>/dev/null || true
            break
        fi
        sleep 0.1
    done
    PROGRAM_STATUS=0
    wait "$program" 2>/dev/null || PROGRAM_STATUS=$?
    PROGRAM_END_MS="$(date +%s%3N)"
    if [ "$probe" -gt 0 ] && [ "$(seen_count)" -eq 0 ] && [ -z "$unanswered" ] &&
        ! helper_found_a_window; then
        NOT_YET=1
    fi
    # (A window that the helper found may still be answered while the program ends.)
    finish_answers "$([ -n "$NOT_YET" ] && echo 0 || echo "${ORV_ANSWER_GRACE:-30}")"
    if [ "$probe" -gt 0 ] && [ "$(seen_count)" -eq 0 ] && [ -z "$NOT_YET" ]; then
        unanswered=1
    fi
    if [ -n "$unanswered" ]; then
        echo "    FAILED: the program showed a window that was not answered"
        CHECKS_FAILED=$((CHECKS_FAILED + 1))
        [ "$ANSWERS_STATUS" -ne 0 ] || sed 's/^/      helper: /' "$ORV_WORK/answers.log"
        [ ! -s "$ORV_WORK/windows.log" ] || sed 's/^/      windows: /' "$ORV_WORK/windows.log"
    fi
}

# Whether the helper of the running chain of answers found one of its windows.
helper_found_a_window() {
    grep -q ' ms: found "' "$ORV_WORK/answers.log" 2>/dev/null
}

# Whether a process of that program file (its name, as "Pendrel 4.exe") shows a visible
# top-level window; its windows are listed in $ORV_WORK/windows.log.
program_shows_windows() {  # PROGRAM-FILE-NAME
    timeout 60 wine "$ORV_TOOLS/answer-dialog.exe" --windows-of "$1" --timeout 5 \
        >"$ORV_WORK/windows.log" 2>&1
}

# Waits up to TENTHS tenths of a second for the chain of answers, then ends it.
finish_answers() {  # TENTHS
    ANSWERS_STATUS=0
    [ -n "${ORV_ANSWERS:-}" ] || return 0
    local waited=0
    while kill -0 "$ORV_ANSWERS" 2>/dev/null && [ "$waited" -lt "$1" ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$ORV_ANSWERS" 2>/dev/null; then
        pkill -P "$ORV_ANSWERS" 2>/dev/null || true  # its helper, by the chain's own id
        kill "$ORV_ANSWERS" 2>/dev/null || true
    fi
    wait "$ORV_ANSWERS" 2>/dev/null || ANSWERS_STATUS=$?
    ORV_ANSWERS=""
    if [ "$ANSWERS_STATUS" -ne 0 ] && [ -z "$NOT_YET" ]; then
        sed 's/^/      helper: /' "$ORV_WORK/answers.log"
    fi
}

# ---- A second language ------------------------------------------------------------------

# Whether Wine speaks another language than the fixed one when the machine is set to the
# locale: the same "reg" question, about a key that no prefix has, gets other words. Says
# what it saw when not.
speaks_another_language() {  # LOCALE
    local key='HKCU\Software\Orvane No Such Key' fixed other
    fixed=$(timeout 60 "${IN_FIXED_LANGUAGE[@]}" wine reg query "$key" 2>&1 | tr -d '\r')
    other=$(timeout 60 env -u LANGUAGE LANG="$1" LC_ALL="$1" wine reg query "$key" 2>&1 | tr -d '\r')
    if [ -z "$other" ] || [ "$other" = "$fixed" ]; then
        echo "FAILED: Wine does not speak the language of $1 (\"reg query\" said: ${other:-nothing})"
        return 1
    fi
    echo "    Wine speaks it: \"reg\" answers in other words than in C.UTF-8"
}

# ---- What the Windows tests leave behind ----------------------------------------------

# Exports the Office keys into the folder, to be compared with them later.
save_office_keys() {  # FOLDER
    local i
    mkdir -p "$1"
    for i in "${!OFFICE_KEYS[@]}"; do
        if ! export_key "${OFFICE_KEYS[$i]}" "$1/office-$i.reg"; then
            echo "FAILED: the key ${OFFICE_KEYS[$i]} could not be read: $(reg_said export)"
            return 1
        fi
    done
}

# Whether the Office keys are as the folder's exports hold them; names the smallest key
# that holds what changed.
office_keys_as_saved() {  # FOLDER
    local i status=0 root
    for i in "${!OFFICE_KEYS[@]}"; do
        if ! export_key "${OFFICE_KEYS[$i]}" "$1/office-$i.now.reg"; then
            echo "FAILED: the key ${OFFICE_KEYS[$i]} could not be read: $(reg_said export)"
            status=1
            continue
        fi
        root=$(changed_root "$(key_lines "$1/office-$i.reg")" "$(key_lines "$1/office-$i.now.reg")")
        if [ -n "$root" ]; then
            echo "FAILED: the Windows tests changed $root (its exports before and after: $1)"
            status=1
        fi
    done
    return "$status"
}

# What the Windows tests leave behind when they do not clean up after themselves: a
# scratch folder "orv-contract-*" in the user's temporary or profile folder, a parent key
# of the tests' registry keys, a scratch folder of the end-to-end runs in the build.
# Names each; returns 1 when anything stayed.
windows_tests_leftovers() {  # BUILD
    local status=0 entry key
    # The user's profile folder and its temporary folder (where this Wine and newer ones
    # keep it), read on the host rather than asked of a Wine program, which could itself
    # fail to start.
    for entry in "$WINEPREFIX"/drive_c/users/*/orv-contract-* \
        "$WINEPREFIX"/drive_c/users/*/Temp/orv-contract-* \
        "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp/orv-contract-*; do
        if [ -e "$entry" ]; then
            local rest="${entry#"$WINEPREFIX"/drive_c}"
            echo "FAILED: a Windows test's scratch folder stayed: C:${rest//\//\\}"
            status=1
        fi
    done
    for key in 'HKCU\Software\OrvaneContractTests' 'HKCU\Software\Orvane Backend Tests'; do
        if ! export_key "$key" "$1/leftover-key.reg"; then
            echo "FAILED: the key $key could not be read: $(reg_said export)"
            status=1
        elif [ "$KEY_STATE" = there ]; then
            echo "FAILED: the Windows tests' registry key $key stayed"
            status=1
        fi
        rm -f "$1/leftover-key.reg"
    done
    for entry in "$1"/end-to-end-*; do
        if [ -e "$entry" ]; then
            echo "FAILED: a scratch folder of the end-to-end runs stayed: $entry"
            status=1
        fi
    done
    return "$status"
}
