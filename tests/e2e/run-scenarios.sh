#!/usr/bin/env bash
# The end-to-end scenarios: the real Windows program under Wine, with the stand-in
# Microsoft Access registered as an installed Access and every message box, wizard page
# and the folder picker answered by tests/e2e/tools/answer_dialog.cpp, as a user would.
#
#   tests/e2e/run-scenarios.sh [BUILD-DIR]      (default build/windows-release)
#
# Runs inside a display (run-tests.sh gives it Xvfb) with WINEPREFIX set to a prefix made
# by wineboot. Screenshots go to build/screenshots (ORV_SHOTS), the logs of the run to
# build/e2e-logs. A scenario whose program shows no window at all is reported as "not yet"
# (a role that is not built yet) and fails the run; ORV_E2E_STRICT=0 lets the run pass
# with such scenarios, for a branch that builds a role. A window that the program showed
# and the helper did not answer fails its scenario, with the helper's log.
#
# The run gives the same result in every language the machine is set to: the system's own
# buttons are pressed by their standard identifiers (OK, Cancel, Yes, No), and its folder
# picker is known by its class and the program's words in it, not by its title.
set -uo pipefail
# shellcheck source=cmake/wine-fixed-layout.sh
source "$(dirname "$0")/../../cmake/wine-fixed-layout.sh"
cd "$(dirname "$0")/../.." || exit 1

ORV_BUILD="$(realpath "${1:-build/windows-release}")"
ORV_SHOTS="$(realpath -m "${ORV_SHOTS:-build/screenshots}")"
ORV_LOGS="$(realpath -m build/e2e-logs)"
ORV_WORK="$(realpath -m build/e2e-work)"
: "${WINEPREFIX:?WINEPREFIX must name a Wine prefix}"
: "${DISPLAY:?a display is needed (xvfb-run -a)}"
source tests/e2e/lib.sh

rm -rf "$ORV_WORK" "$ORV_LOGS" "$ORV_SHOTS"
mkdir -p "$ORV_WORK" "$ORV_LOGS" "$ORV_SHOTS"

# ---- (1) The server folder --------------------------------------------------------------

scenario_1() {
    echo "(1) a server folder with Settings.ini, front end, back end and user guide"
    lay_out_server_folder
    local file
    for file in "Pendrel 4.exe" Settings.ini "$FE_DATABASE" "$BE_DATABASE" "$USER_GUIDE"; do
        check "$W_SERVER\\$file" is_file "$L_SERVER/$file"
    done
    check "the settings name the front end" \
        same_text "$(ini_get "$L_SERVER/Settings.ini" Client FEDatabase)" "$FE_DATABASE"
}

# ---- (2) The client installation -------------------------------------------------------

answers_setup_welcome() {
    answer --title "Setup - Client Install" --button Install --shot "$(shot setup-welcome)" \
        --press Cancel --timeout 60 && seen welcome
}

answers_setup_install() {
    answer --title "Setup - Client Install" --button-disabled Cancel --shot "$(shot setup-working)" \
        --timeout 60 && seen working
    answer --title "Setup - Client Install" --button "Run Orvane 4" --shot "$(shot setup-finish)" \
        --press Finish --timeout 90 && seen finish
}

# What the setup leaves when the setup wizard cannot be run yet: the files of a client
# installed by hand, so that the launcher's scenarios can still run.
install_client_by_hand() {
    mkdir -p "$L_CLIENT"
    cp "$L_SERVER/Pendrel 4.exe" "$L_CLIENT/$FE_APPLICATION"
    cp "$L_SERVER/$USER_GUIDE" "$L_SERVER/$FE_DATABASE" "$L_CLIENT/"
    ini_set "$L_SERVER/Settings.ini" Client ServerPath "$W_SERVER"
    cp "$L_SERVER/Settings.ini" "$L_CLIENT/Settings.ini"
    ini_set "$L_SERVER/Settings.ini" Server InstalledClients "$COMPUTER"
}

# An entry below the trusted-locations key whose Path is the folder, trusting its
# subfolders (other entries may be there from earlier tests in the same prefix).
trusted_entry() {  # KEY FOLDER
    local tree
    tree="$(reg_tree "$1")"
    # (awk -v would take the backslashes of the path for escapes)
    FOLDER="$2" awk '
        BEGIN { folder = ENVIRON["FOLDER"] }
        /^HKEY_/ { if (path && sub_ok) found = 1; path = 0; sub_ok = 0; next }
        $1 == "Path" && $2 == "REG_SZ" { v = $0; sub(/^[ \t]*Path[ \t]+REG_SZ[ \t]+/, "", v); path = v == folder }
        $1 == "AllowSubfolders" && $3 == "0x1" { sub_ok = 1 }
        END { if (path && sub_ok) found = 1; exit !found }' <<<"$tree" ||
        { echo "      no entry for $2 in:"; sed 's/^/        /' <<<"$tree"; return 1; }
}

shortcut_target_is() {  # LNK TARGET
    [ -f "$1" ] || { echo "      missing: $1"; return 1; }
    # A shell link holds its target path as text (ANSI or UTF-16).
    { strings -a "$1"; strings -a -el "$1"; } | grep -xiF -- "$2" >/dev/null ||
        { echo "      $1 does not point to $2"; return 1; }
}

scenario_2() {
    echo "(2) \"Pendrel 4.exe /R\" installs the client into the application-data folder"
    rm -rf "$L_CLIENT"
    start_answers answers_setup_welcome
    run_program 60 20 "$W_SERVER\\Pendrel 4.exe"
    if [ -n "$NOT_YET" ]; then
        echo "    not yet: no setup wizard window appeared; the client is installed by hand"
        install_client_by_hand
        return 2
    fi
    check "Cancel on the welcome page creates nothing" no_file "$L_CLIENT"

    local installed_before
    installed_before="$(ini_get "$L_SERVER/Settings.ini" Server InstalledClients)"
    start_answers answers_setup_install
    run_program 120 20 "$W_SERVER\\Pendrel 4.exe" /R
    check "the wizard went through its pages" same_text "$ANSWERS_STATUS" 0
    check "the program ended by itself" same_text "$PROGRAM_STATUS" 0

    local file
    for file in "$FE_APPLICATION" "$USER_GUIDE" "$FE_DATABASE" Settings.ini; do
        check "client file $file" is_file "$L_CLIENT/$file"
    done
    check "the installed launcher is this program" cmp -s "$L_SERVER/Pendrel 4.exe" \
        "$L_CLIENT/$FE_APPLICATION"
    check "the client settings link to the server folder" \
        same_text "$(ini_get "$L_CLIENT/Settings.ini" Client ServerPath)" "$W_SERVER"
    check "the client settings hold the list as it was before this computer was added" \
        same_text "$(ini_get "$L_CLIENT/Settings.ini" Server InstalledClients)" "$installed_before"
    check "no Offline key (the server copy has none)" \
        same_text "$(grep -ci '^Offline=' "$L_CLIENT/Settings.ini")" 0
    check "the server lists this computer" \
        same_text "$(ini_get "$L_SERVER/Settings.ini" Server InstalledClients)" "$COMPUTER"

    local trusted="HKCU\\Software\\Microsoft\\Office\\$ACCESS_VERSION.0\\Access\\Security\\Trusted Locations"
    check "the server folder is a trusted location" trusted_entry "$trusted" "$W_SERVER"
    check "trusted locations are enabled" same_text "$(reg_value "$trusted" AllLocationsDisabled)" 0x0
    check "network locations are allowed" same_text "$(reg_value "$trusted" AllowNetworkLocations)" 0x1

    local programs desktop
    programs="$(linux_path "$W_PROGRAMS")"
    desktop="$(linux_path "$W_DESKTOP")"
    check "Start menu shortcut" shortcut_target_is "$programs/Orvane/Orvane 4.lnk" "$W_CLIENT\\$FE_APPLICATION"
    check "user guide shortcut" shortcut_target_is "$programs/Orvane/User Guide.lnk" "$W_CLIENT\\$USER_GUIDE"
    check "Desktop shortcut" shortcut_target_is "$desktop/Orvane 4.lnk" "$W_CLIENT\\$FE_APPLICATION"
}

# ---- (3), (4) Launching ---------------------------------------------------------------

answers_splash_shot() {
    answer --title Launching --shot "$(shot splash)" --timeout 60 && seen splash
}
answers_splash_only() {
    answer --title Launching --timeout 60 && seen splash
}

# Waits until the stand-in has closed the local front end again.
wait_for_front_end_closed() {
    local lock="$L_CLIENT/${FE_DATABASE%.*}.laccdb" i
    for i in $(seq 100); do
        [ -e "$lock" ] || return 0
        sleep 0.1
    done
}

launch_client() {  # ANSWERS
    start_answers "$1"
    run_program 60 20 "$W_CLIENT\\$FE_APPLICATION"
}

scenario_3() {
    echo "(3) the installed launcher starts Microsoft Access and closes its splash"
    local mark
    mark="$(access_runs_mark)"
    launch_client answers_splash_shot
    if [ -n "$NOT_YET" ]; then
        echo "    not yet: the launcher showed no splash window"
        return 2
    fi
    local trusted="HKCU\\Software\\Microsoft\\Office\\$ACCESS_VERSION.0\\Access\\Security\\Trusted Locations"
    check "the client folder is a trusted location" trusted_entry "$trusted" "$W_CLIENT"
    local runs
    runs="$(access_runs_since "$mark")"
    check "Access started once, normally, on the local front end" \
        same_text "$runs" "$(printf '1\t/runtime "%s\\%s" /cmd opendatabase' "$W_CLIENT" "$FE_DATABASE")"
    if [ -n "$runs" ]; then
        local after=$((PROGRAM_END_MS - $(access_last_start_ms)))
        echo "    the program ended $after ms after the Access start"
        check "the splash closed about 5 s after the Access start" \
            test "$after" -ge 4000 -a "$after" -le 9000
    fi
    check "the program ended by itself" same_text "$PROGRAM_STATUS" 0
    wait_for_front_end_closed
}

scenario_4() {
    echo "(4) after a compaction date is set on the server, the next launch refreshes the front end"
    local today
    today="$(date +%Y-%m-%d)"
    ini_set "$L_SERVER/Settings.ini" Server LastCompacted "$today"
    printf 'Orvane front end, version 2\r\n' >"$L_SERVER/$FE_DATABASE"
    local mark
    mark="$(access_runs_mark)"
    launch_client answers_splash_only
    if [ -n "$NOT_YET" ]; then
        echo "    not yet: the launcher showed no splash window"
        return 2
    fi
    check "the local front end is the server's" cmp -s "$L_SERVER/$FE_DATABASE" "$L_CLIENT/$FE_DATABASE"
    check "the client copy took the server's date" \
        same_text "$(ini_get "$L_CLIENT/Settings.ini" Server LastCompacted)" "$today"
    check "Access started on the local front end" has_text "$(access_runs_since "$mark")" "/cmd opendatabase"
    wait_for_front_end_closed

    echo "    the same date again: no refresh"
    printf 'local changes\r\n' >>"$L_CLIENT/$FE_DATABASE"
    launch_client answers_splash_only
    check "the local front end was left as it is" \
        has_text "$(cat "$L_CLIENT/$FE_DATABASE")" "local changes"
    wait_for_front_end_closed
}

# ---- (5) Compact and repair ------------------------------------------------------------

answers_compact() {
    answer --title "Compact And Repair" --button Compact --shot "$(shot compact-welcome)" --press Compact \
        --timeout 60 && seen welcome
    answer --title "Compact And Repair" --button-disabled Cancel --shot "$(shot compact-working)" \
        --timeout 60 && seen working
    answer --title "Compact And Repair" --button Finish --shot "$(shot compact-finish)" --press Finish \
        --timeout 150 && seen finish
}

scenario_5() {
    echo "(5) \"/C\" takes a restore point, compacts and verifies through Access, prunes to five"
    # Six older restore points, created one after the other.
    local restore="$L_SERVER/Restore" i
    rm -rf "$restore"
    mkdir -p "$restore"
    for i in 1 2 3 4 5 6; do
        mkdir "$restore/Compact_0$i-01-2020_10-00-00"
        sleep 0.05
    done
    local before_fe before_date mark
    before_fe="$(cat "$L_SERVER/$FE_DATABASE")"
    before_date="$(ini_get "$L_SERVER/Settings.ini" Server LastCompacted)"
    mark="$(access_runs_mark)"
    start_answers answers_compact
    run_program 240 20 "$W_SERVER\\Pendrel 4.exe" /C
    if [ -n "$NOT_YET" ]; then
        echo "    not yet: no compact wizard window appeared"
        return 2
    fi
    check "the wizard went through its pages" same_text "$ANSWERS_STATUS" 0

    local marker='[compacted by Microsoft Access]' db
    for db in "$FE_DATABASE" "$BE_DATABASE"; do
        check "$db was compacted once" same_text "$(grep -cF "$marker" "$L_SERVER/$db")" 1
    done
    check "no temporary copy left" no_file "$L_SERVER/_tmp.accdb"
    check "no error log left" no_file "$L_SERVER/_tmp.log"
    local tmp="$W_SERVER\\_tmp.accdb"
    check "Access compacted and verified each database, minimised" same_text \
        "$(access_runs_since "$mark")" \
        "$(printf '2\t"%s" /compact\n2\t"%s" /cmd VerifyCompactDatabase\n2\t"%s" /compact\n2\t"%s" /cmd VerifyCompactDatabase' \
            "$tmp" "$tmp" "$tmp" "$tmp")"
    local after_date
    after_date="$(ini_get "$L_SERVER/Settings.ini" Server LastCompacted)"
    check "LastCompacted holds today's date" has_text "$after_date" "$(date +%Y)"
    check "LastCompacted was rewritten" test "$after_date" != "$before_date"

    check "five restore points are kept" same_text "$(find "$restore" -mindepth 1 -maxdepth 1 -type d | wc -l)" 5
    check "the oldest two went" no_file "$restore/Compact_01-01-2020_10-00-00"
    check "the oldest two went" no_file "$restore/Compact_02-01-2020_10-00-00"
    local point
    point="$(find "$restore" -mindepth 1 -maxdepth 1 -type d -newer "$restore/Compact_06-01-2020_10-00-00" | head -n 1)"
    check "a new restore point Compact_dd-mm-yyyy_HH-mm-ss" \
        has_text "$(basename "${point:-none}")" "Compact_$(date +%d-%m-%Y)_"
    if [ -n "$point" ]; then
        check "the restore point holds the front end as it was" same_text "$(cat "$point/$FE_DATABASE")" "$before_fe"
        for db in Settings.ini "$BE_DATABASE" "$USER_GUIDE" "Pendrel 4.exe"; do
            check "the restore point holds $db" is_file "$point/$db"
        done
    fi
}

# ---- (6) What the user is told ----------------------------------------------------------

answers_moved() {
    answer --title "Database File Not Found" --class '#32770' \
        --containing "Unable to locate the server application folder '$W_SERVER'" \
        --shot "$(shot message-box)" --answer Yes --timeout 60 && seen prompt
    # The picker's title is the system's own, in the machine's language: it is known by its
    # class and the program's words in it.
    answer --class '#32770' --containing "Choose the new application folder" \
        --select-folder "$W_SERVER Moved" --answer OK --timeout 60 && seen picker
    answer --title Launching --timeout 60 && seen splash
}
answers_upgrade() {
    answer --title "Validation Warning" --class '#32770' \
        --containing "The application is currently in being upgraded." --answer OK \
        --timeout 60 && seen warning
}
answers_no_access() {
    answer --title "Microsoft Access Not Found" --class '#32770' \
        --containing "unable to locate the required Microsoft Access Runtime" --answer OK \
        --timeout 60 && seen message
}
answers_setup_no_access() {
    answer --title "Microsoft Access Not Found" --class '#32770' \
        --containing "unable to locate the required Microsoft Access Runtime" --answer OK \
        --timeout 60 && seen message
    answer --title "Setup - Client Install" --button Finish --shot "$(shot setup-failure)" \
        --press Finish --timeout 60 && seen failure
}
answers_upgrade_required() {
    answer --title "Upgrade Required" --class '#32770' \
        --containing "A new version of Orvane 4 has been installed on the server" --answer No \
        --timeout 60 && seen prompt
}

# Runs the launcher with the answers; NAME for the messages. Returns 2 when not yet.
launch_expecting() {  # NAME ANSWERS
    local mark
    mark="$(access_runs_mark)"
    launch_client "$2"
    if [ -n "$NOT_YET" ]; then
        echo "    not yet: $1: the program showed none of its windows"
        return 2
    fi
    check "$1: the user was told and answered" same_text "$ANSWERS_STATUS" 0
    check "$1: the program ended by itself" same_text "$PROGRAM_STATUS" 0
    LAUNCH_RUNS="$(access_runs_since "$mark")"
}

scenario_6() {
    echo "(6) a moved server folder, an upgrade under way and Access missing each show their message"
    local status=0

    echo "    the server folder was moved: the user picks the new one"
    mv "$L_SERVER" "$L_SERVER Moved"
    if launch_expecting "moved server folder" answers_moved; then
        check "the client settings name the new folder" \
            same_text "$(ini_get "$L_CLIENT/Settings.ini" Client ServerPath)" "$W_SERVER Moved"
        check "the new folder's settings name it" \
            same_text "$(ini_get "$L_SERVER Moved/Settings.ini" Client ServerPath)" "$W_SERVER Moved"
        check "the launch went on" has_text "$LAUNCH_RUNS" "/cmd opendatabase"
        wait_for_front_end_closed
    else
        status=2
    fi
    mv "$L_SERVER Moved" "$L_SERVER"
    ini_set "$L_SERVER/Settings.ini" Client ServerPath "$W_SERVER"
    ini_set "$L_CLIENT/Settings.ini" Client ServerPath "$W_SERVER"

    echo "    an upgrade is under way on the server"
    ini_set "$L_SERVER/Settings.ini" Server Upgrade InProgress
    if launch_expecting "upgrade under way" answers_upgrade; then
        check "upgrade under way: Access was not started" same_text "$LAUNCH_RUNS" ""
    else
        status=2
    fi
    ini_set "$L_SERVER/Settings.ini" Server Upgrade ""

    echo "    this computer's client is not of the server's version"
    ini_set "$L_SERVER/Settings.ini" Server InstalledClients "OTHERPC"
    if launch_expecting "upgrade required" answers_upgrade_required; then
        check "upgrade required: Access was not started" same_text "$LAUNCH_RUNS" ""
    else
        status=2
    fi
    ini_set "$L_SERVER/Settings.ini" Server InstalledClients "$COMPUTER"

    echo "    Microsoft Access is missing"
    mv "$L_ACCESS/MSACCESS.EXE" "$L_ACCESS/MSACCESS.EXE.away"
    if launch_expecting "Access missing" answers_no_access; then
        check "Access missing: nothing was started" same_text "$LAUNCH_RUNS" ""
    else
        status=2
    fi

    echo "    Microsoft Access is missing when the client is installed: the failure page"
    local client_before
    client_before="$(cat "$L_CLIENT/$FE_DATABASE")"
    ini_set "$L_SERVER/Settings.ini" Server InstalledClients ""
    start_answers answers_setup_no_access
    run_program 60 20 "$W_SERVER\\Pendrel 4.exe" /R
    if [ -n "$NOT_YET" ]; then
        echo "    not yet: the setup wizard showed none of its windows"
        status=2
    else
        check "setup without Access: the user was told and saw the failure page" \
            same_text "$ANSWERS_STATUS" 0
        check "setup without Access: the program ended by itself" same_text "$PROGRAM_STATUS" 0
        check "setup without Access: nothing was copied" \
            same_text "$(cat "$L_CLIENT/$FE_DATABASE")" "$client_before"
        check "setup without Access: the computer was not registered" \
            same_text "$(ini_get "$L_SERVER/Settings.ini" Server InstalledClients)" ""
    fi
    ini_set "$L_SERVER/Settings.ini" Server InstalledClients "$COMPUTER"
    mv "$L_ACCESS/MSACCESS.EXE.away" "$L_ACCESS/MSACCESS.EXE"
    return "$status"
}

# ---- (7), (8) Compact and repair with an Access that does not keep to its part ---------

# The answers to a compaction that fails: Compact, then each "Compaction Failed" box whose
# text holds the given words (its texts kept in box-N.txt), then Finish (the finish page's
# texts are drawn, not controls: the unit tests check them).
answers_failing_compact() {  # BOX-COUNT WORDS
    answer --title "Compact And Repair" --button Compact --press Compact --timeout 60 && seen welcome
    local i
    for i in $(seq "$1"); do
        answer --title "Compaction Failed" --class '#32770' --containing "$2" \
            --text-to "$(windows_path "$ORV_WORK/box-$i.txt")" --shot "$(shot "$FAILING_SHOT-$i")" \
            --answer OK --timeout 140 && seen "box $i"
    done
    answer --title "Compact And Repair" --button Finish --press Finish --timeout 60 && seen finish
}
answers_not_verified() { answers_failing_compact 1 "was not seen to open the compacted copy"; }
answers_empty_copy() { answers_failing_compact 2 "database is empty, so the database has been"; }

# Runs "/C" with the stand-in told the settings, answering with ANSWERS, and checks what
# every such run must leave: both databases byte-identical, LastCompacted not written,
# no restore point removed. Returns 2 when not yet built.
run_failing_compact() {  # STAND-IN-SETTINGS ANSWERS BOX-COUNT
    local restore="$L_SERVER/Restore" db point
    mkdir -p "$restore" "$ORV_WORK/before"
    for db in "$FE_DATABASE" "$BE_DATABASE"; do
        cp "$L_SERVER/$db" "$ORV_WORK/before/$db"
    done
    ini_set "$L_SERVER/Settings.ini" Server LastCompacted "01/01/2020"
    local points_before
    points_before="$(find "$restore" -mindepth 1 -maxdepth 1 -type d | sort)"
    rm -f "$ORV_WORK"/box-*.txt
    printf '[StandIn]\r\nOpenMilliseconds=1500\r\n%s\r\n' "$1" >"$L_ACCESS/access-standin.ini"

    start_answers "$2"
    run_program 200 20 "$W_SERVER\\Pendrel 4.exe" /C
    printf '[StandIn]\r\nOpenMilliseconds=1500\r\n' >"$L_ACCESS/access-standin.ini"
    if [ -n "$NOT_YET" ]; then
        echo "    not yet: no compact wizard window appeared"
        return 2
    fi
    check "the user was told in $3 box(es) and saw the finish page" \
        same_text "$(seen_count)" "$(($3 + 2))"
    check "the program ended by itself" same_text "$PROGRAM_STATUS" 0
    for db in "$FE_DATABASE" "$BE_DATABASE"; do
        check "$db is byte-identical" cmp "$ORV_WORK/before/$db" "$L_SERVER/$db"
    done
    check "LastCompacted was not written" \
        same_text "$(ini_get "$L_SERVER/Settings.ini" Server LastCompacted)" "01/01/2020"
    local points_after
    points_after="$(find "$restore" -mindepth 1 -maxdepth 1 -type d | sort)"
    check "no restore point was removed" \
        same_text "$(comm -23 <(echo "$points_before") <(echo "$points_after"))" ""
    check "this run added its restore point" same_text "$(grep -c . <<<"$points_after")" \
        "$(($(grep -c . <<<"$points_before") + 1))"
    return 0
}

# The text of every box, in one.
failing_boxes() { cat "$ORV_WORK"/box-*.txt 2>/dev/null; }

scenario_7() {
    echo "(7) an Access that never opens the compacted copy to verify it: nothing is replaced, the run stops"
    FAILING_SHOT=compact-not-verified
    run_failing_compact "VerificationCreatesLock=0" answers_not_verified 1 || return 2
    local boxes first
    boxes="$(failing_boxes)"
    # The first database of the folder's listing is the one told about; the other is left alone.
    first="$BE_DATABASE"
    grep -qF "$W_SERVER\\$FE_DATABASE database to verify it" <<<"$boxes" && first="$FE_DATABASE"
    check "the box names the database and says it was left as it was" has_text "$boxes" \
        "Microsoft Access was not seen to open the compacted copy of the $W_SERVER\\$first database to verify it, so the database has been left as it was."
    check "the box tells how to set Access" has_text "$boxes" \
        "If Microsoft Access is set to open databases exclusively, it keeps no lock file; change its default open mode to Shared, then run Compact And Repair again."
    check "the temporary copy stays, as Access may still open it" is_file "$L_SERVER/_tmp.accdb"
    rm -f "$L_SERVER/_tmp.accdb"
}

scenario_8() {
    echo "(8) an Access that leaves the compacted copy empty and verifies it: nothing is replaced"
    FAILING_SHOT=compact-empty-copy
    run_failing_compact "CompactsToEmpty=1" answers_empty_copy 2 || return 2
    local boxes db
    boxes="$(failing_boxes)"
    for db in "$FE_DATABASE" "$BE_DATABASE"; do
        check "a box tells that the copy of $db is empty" has_text "$boxes" \
            "The compacted copy of the $W_SERVER\\$db database is empty, so the database has been left as it was."
    done
    check "no temporary copy left" no_file "$L_SERVER/_tmp.accdb"
    check "no replacement copy left" no_file "$L_SERVER/_tmp.new"
}

# ---- The run ------------------------------------------------------------------------------

keep_logs() {
    cp "$L_ACCESS/access-runs.log" "$ORV_LOGS/" 2>/dev/null || true
    local log
    for log in "$L_SERVER"/*.log "$L_CLIENT"/*.log; do
        [ -f "$log" ] && cp "$log" "$ORV_LOGS/$(basename "$(dirname "$log")") - $(basename "$log")"
    done
    cp "$ORV_WORK"/*.log "$ORV_LOGS/" 2>/dev/null || true
}

main() {
    local started=$SECONDS
    echo "== end-to-end scenarios under Wine"
    read_windows_names || { echo "Wine did not report the user's folders"; return 1; }
    echo "   computer $COMPUTER, client folder $W_CLIENT"
    install_access_standin
    start_screenshot_watcher

    local failed=0 not_yet=0 n result
    for n in 1 2 3 4 5 6 7 8; do
        CHECKS_FAILED=0
        local scenario_started=$SECONDS
        "scenario_$n"
        result=$?
        if [ "$result" -eq 2 ]; then
            not_yet=$((not_yet + 1))
        fi
        if [ "$CHECKS_FAILED" -gt 0 ]; then
            failed=$((failed + 1))
        fi
        echo "    ($n: $((SECONDS - scenario_started)) s)"
    done

    stop_screenshot_watcher
    keep_logs
    echo "== scenarios: $failed failed, $not_yet not yet built, in $((SECONDS - started)) s;" \
        "screenshots in $ORV_SHOTS:" "$(find "$ORV_SHOTS" -name '*.png' -printf '%f ')"
    if [ "$failed" -gt 0 ]; then
        return 1
    fi
    if [ "$not_yet" -gt 0 ] && [ "${ORV_E2E_STRICT:-1}" != 0 ]; then
        echo "== a scenario showed none of its windows: failed (ORV_E2E_STRICT=0 lets it pass)"
        return 1
    fi
    return 0
}

main
