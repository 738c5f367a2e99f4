# shellcheck shell=bash
# Sourced first, before any change of folder, by the scripts that start Wine programs: it
# runs the script again with the address space of its processes laid out without
# randomness (setarch -R), which every program it starts inherits.
#
# Debian's Wine has no preloader to reserve Wine's fixed addresses before the loader's own
# heap is placed: the kernel puts that heap at a random place in the gigabyte above the
# Wine loader (0x7d000000), and about once in a thousand to a few thousand starts it covers
# the page where Wine maps the shared user data (0x7ffe0000). The program then ends at once
# with code 1, and all it says is "err:virtual:virtual_alloc_first_teb wine: failed to map
# the shared user data: c0000018", which WINEDEBUG=-all silences. Without randomness the
# heap starts just after the loader, far below that page, at every start.
#
# The script is run again once at most: ORV_FIXED_LAYOUT marks the run that setarch
# started, for the case where the process's personality cannot be read to tell. Where the
# system refuses setarch -R, the script runs as it is, saying so.

# Whether this process runs without address space randomness (ADDR_NO_RANDOMIZE in its
# personality); false when that cannot be read.
orv_layout_is_fixed() {
  local personality
  personality=$(cat /proc/self/personality 2>/dev/null) || return 1
  [[ "$personality" =~ ^[0-9a-fA-F]+$ ]] || return 1
  [ $((16#$personality & 0x40000)) -ne 0 ]
}

if ! orv_layout_is_fixed && [ -z "${ORV_FIXED_LAYOUT:-}" ]; then
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    export ORV_FIXED_LAYOUT=1
    exec setarch "$(uname -m)" -R "$0" "$@"
  fi
  echo "note: the address space cannot be laid out without randomness here (setarch -R):" \
    "about once in a thousand starts, a Wine program may fail to start" >&2
fi
