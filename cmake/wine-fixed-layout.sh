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
# Where the system refuses it (setarch -R fails), the script runs as it is, saying so.
if [ $((0x$(cat /proc/self/personality) & 0x40000)) -eq 0 ]; then
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    exec setarch "$(uname -m)" -R "$0" "$@"
  fi
  echo "note: the address space cannot be laid out without randomness here (setarch -R):" \
    "about once in a thousand starts, a Wine program may fail to start" >&2
fi
