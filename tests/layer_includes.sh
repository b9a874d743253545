#!/bin/sh
# Each library of src/ includes only the folders of what it links (see
# src/CMakeLists.txt), so that a layer never reaches one above it.  The
# compiler holds each library to its links (every layer has an include root
# of its own); this check also covers headers no source file includes, and
# names the rule.  Fails naming every include that breaks the rules.
#
# usage: layer_includes.sh SRC_DIR
set -eu
src=$1

# The folders a layer's files may include (its own first).
allowed() {
  case $1 in
    text) echo "text" ;;
    store) echo "store" ;;
    screen) echo "screen text" ;;
    graphics) echo "graphics screen text" ;;
    kit) echo "kit screen text" ;;
    terminal) echo "terminal kit graphics screen text" ;;
    tty) echo "tty terminal kit graphics screen text" ;;
    records) echo "records store" ;;
    chart_picture) echo "chart_picture records store graphics screen text" ;;
    shell) echo "shell records store kit terminal graphics screen text" ;;
    entry|lists) echo "$1 shell records store kit terminal graphics screen text" ;;
    charts) echo "charts chart_picture shell records store kit terminal graphics screen text" ;;
    tool) echo "tool chart_picture records store graphics screen text" ;;
    app) echo "app tty charts chart_picture entry lists shell records store kit terminal graphics screen text" ;;
    *) echo "" ;;
  esac
}

layers=$(cd "$src" && ls -d */ | tr -d / | tr '\n' ' ')
status=0
for layer in $layers; do
  rules=$(allowed "$layer")
  if [ -z "$rules" ]; then
    echo "src/$layer: no include rules for this folder (add it to $0)"
    status=1
    continue
  fi
  # Every quoted include that names a folder of src/.
  for hit in $(grep -rnoE '^#include "[a-z_]+/[^"]+"' "$src/$layer" | sed 's/#include "//; s/"$//'); do
    path=${hit#*:*:}
    folder=${path%%/*}
    case " $layers " in *" $folder "*) ;; *) continue ;; esac
    ok=0
    for rule in $rules; do
      if [ "$rule" = "$folder" ] || [ "$rule" = "$path" ]; then ok=1; fi
    done
    if [ $ok = 0 ]; then
      echo "${hit%:*}: src/$layer may not include $path"
      status=1
    fi
  done
done
exit $status
