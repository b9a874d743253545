#!/bin/sh
# Every target lists its source files by name (no globbing), so that what
# is built is what the CMakeLists.txt files say.  The price is a file that
# is added to a folder and to no list: it would not be built, or a test
# file would never run.  This check fails naming each .cpp file of the
# tree that no CMakeLists.txt names, in its own folder or one above (the
# path as written there, relative to that CMakeLists.txt's folder).
#
# usage: source_lists.sh SOURCE_DIR
set -eu
root=$1
cd "$root"

status=0
for file in $(git ls-files --cached --others --exclude-standard '*.cpp' 2>/dev/null ||
              find src tests bench fuzz data -name '*.cpp'); do
  case $file in src/* | tests/* | bench/* | fuzz/* | data/*) ;; *) continue ;; esac
  [ -f "$file" ] || continue
  dir=$(dirname "$file")
  rel=$(basename "$file")
  found=0
  while :; do
    if [ -f "$dir/CMakeLists.txt" ] &&
       grep -qE "(^|[[:space:](/}])$(printf '%s' "$rel" | sed 's/[.]/[.]/g')([[:space:])]|$)" \
         "$dir/CMakeLists.txt"; then
      found=1
      break
    fi
    [ "$dir" = . ] && break
    rel=$(basename "$dir")/$rel
    dir=$(dirname "$dir")
  done
  if [ $found = 0 ]; then
    echo "$file: named in no CMakeLists.txt (add it to its target's sources)"
    status=1
  fi
done
exit $status
