#!/bin/sh
# norbix-tool must stand on the records layer alone: no window kit, no
# terminal (headless or real), no shell and none of the program's screens.
# Fails when the built program defines any function that one of the
# libraries given after it defines, or names the headless terminal, its
# "keys ran out" signal or the kit.
#
# The tool's test program is held to the same.
#
# usage: tool_links.sh NORBIX_TOOL FORBIDDEN_LIBRARY...
set -eu

tool=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The functions a file defines (strong text symbols: inline functions and
# template instances that shared headers make are weak and say nothing).
defined() {
  nm -C --defined-only "$1" | sed -n 's/^[0-9a-fA-F]* T //p' | sort -u
}

defined "$tool" > "$work/tool"
if [ ! -s "$work/tool" ]; then
  echo "no symbols in $tool (stripped?): cannot check what it links"
  exit 1
fi

status=0
for lib in "$@"; do
  defined "$lib" > "$work/lib"
  comm -12 "$work/tool" "$work/lib" > "$work/common"
  if [ -s "$work/common" ]; then
    echo "$(basename "$tool") holds code of $(basename "$lib"), e.g.:"
    head -n 5 "$work/common" | sed 's/^/  /'
    status=1
  fi
done

if nm -C "$tool" | grep -E 'HeadlessTerminal|KeysExhausted|norbix::Kit::' > "$work/names"; then
  echo "$(basename "$tool") names the headless terminal, scripted keys or the kit:"
  head -n 5 "$work/names" | sed 's/^/  /'
  status=1
fi
exit $status
