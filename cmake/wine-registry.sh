# shellcheck shell=bash
# The registry of a Wine prefix as the Windows tests read and put it back: "wine reg"
# commands with their own time limit, which tell a key that is there from one that is not
# and from a question that Wine did not answer; exports read as lines of keys; the
# smallest key that holds the differences between two exports, and the file that puts it
# back. Sourced by cmake/wine-end-to-end.sh and tests/e2e/lib.sh, not run.
#
# Needs WINEPREFIX; REG_LIMIT sets the time limit of each command in seconds (10).
#
# "reg" tells a key that is not there from other failures by its words alone (it ends with
# code 1 for every failure), and Wine speaks the language of the Unix locale: every "reg"
# command here runs in one fixed language, C.UTF-8 (English, with UTF-8 as the Unix code
# page, and present on every Debian machine), whatever the machine is set to.

# The command that runs a program in that language: "${IN_FIXED_LANGUAGE[@]}" wine reg ...
IN_FIXED_LANGUAGE=(env -u LANGUAGE LANG=C.UTF-8 LC_ALL=C.UTF-8)

# The Office keys of the user and of the machine: the program adds its trusted locations
# there, and the stand-in Access is registered there.
OFFICE_KEYS=('HKCU\Software\Microsoft\Office' 'HKLM\Software\Microsoft\Office')

# The Windows path of a Linux path outside the prefix, on Wine's Z: drive (without a Wine
# start of its own).
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}

# One "wine reg" command within its time limit: REG_OUT is what Wine printed, REG_CODE its
# exit code (124 after the limit). A Wine program that could not map the shared user data
# never started (cmake/wine-fixed-layout.sh tells why; it cannot happen where that layout
# is in force): it is run again, within the same limit, twice at the most, saying so. The
# error lines of Wine's memory management are let through for that alone.
reg_run() {
  local attempt left deadline=$((SECONDS + ${REG_LIMIT:-10}))
  for attempt in 1 2 3; do
    left=$((deadline - SECONDS))
    [ "$left" -gt 0 ] || left=1
    REG_CODE=0
    REG_OUT=$(WINEDEBUG=-all,err+virtual timeout "$left" "${IN_FIXED_LANGUAGE[@]}" wine reg "$@" 2>&1) || REG_CODE=$?
    REG_OUT=${REG_OUT//$'\r'/}
    if [[ "$REG_OUT" != *"failed to map the shared user data"* ]] || [ "$SECONDS" -ge "$deadline" ]; then
      return 0
    fi
    echo "\"wine reg $1\" did not start: ${REG_OUT//$'\n'/ } (attempt $attempt of 3)" >&2
  done
}

# Whether the last command ended saying that its key is not there (in the fixed language).
key_was_not_found() {
  [ "$REG_CODE" -eq 1 ] && [[ "$REG_OUT" == *"Unable to find the specified registry key"* ]]
}
reg_said() {
  echo "\"wine reg $1\" ended with code $REG_CODE, saying: ${REG_OUT:-(nothing)}"
}

# Exports the key to the file and sets KEY_STATE: "there" or "absent". "reg export" ends
# with 0 for a key that is there, and with 1, saying so, for one that is not; any other
# answer (a Wine start that failed, the time limit) tells neither and is returned as 1,
# with REG_OUT and REG_CODE as Wine left them.
export_key() {  # KEY FILE
  rm -f "$2"
  reg_run export "$1" "$(windows_path "$2")" /y
  if [ "$REG_CODE" -eq 0 ] && [ -s "$2" ]; then
    KEY_STATE=there
  elif key_was_not_found; then
    KEY_STATE=absent
  else
    return 1
  fi
}

# The keys of an export, one line each: the key's path, a tab, and its values joined by
# the unit separator. Empty for a key that was absent.
key_lines() {  # EXPORT-FILE
  [ -s "$1" ] || return 0
  iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r' | awk '
    function emit() { if (key != "") print key "\t" values }
    /^\[.*\]$/ { emit(); key = substr($0, 2, length($0) - 2); values = ""; next }
    key != "" && $0 != "" { values = values "\037" $0 }
    END { emit() }'
}

# Whether the key_lines hold the key.
has_key() {  # LINES KEY
  KEY=$2 awk -F '\t' '$1 == ENVIRON["KEY"] { found = 1 } END { exit !found }' <<<"$1"
}

# The key_lines, sorted bytewise, without empty lines, for comm.
sorted_lines() {
  sed '/^$/d' <<<"$1" | LC_ALL=C sort
}

# The smallest key that holds every difference between two exports (their key_lines), or
# nothing when they are the same.
changed_root() {  # BEFORE-LINES AFTER-LINES
  LC_ALL=C comm -3 <(sorted_lines "$1") <(sorted_lines "$2") | sed 's/^\t//' | cut -f1 | awk '
    { n = split($0, part, /\\/)
      if (NR == 1) { depth = n; for (i = 1; i <= n; i++) common[i] = part[i]; next }
      if (n < depth) depth = n
      for (i = 1; i <= depth; i++) if (part[i] != common[i]) { depth = i - 1; break } }
    END { if (NR == 0) exit
          path = common[1]; for (i = 2; i <= depth; i++) path = path "\\" common[i]
          print path }'
}

# The file that "reg import" takes to put back the key and everything below it, as the
# first export held them: UTF-16 with its byte-order mark, as "reg export" writes.
import_file_for() {  # ROOT BEFORE-LINES FILE
  {
    printf '\xff\xfe'
    ROOT=$1 awk -F '\t' '
      BEGIN { root = ENVIRON["ROOT"]; print "Windows Registry Editor Version 5.00"; print "" }
      $1 == root || index($1, root "\\") == 1 {
        print "[" $1 "]"; n = split($2, value, "\037"); for (i = 2; i <= n; i++) print value[i]
        print "" }' <<<"$2" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE
  } >"$3"
}
