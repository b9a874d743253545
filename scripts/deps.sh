#!/usr/bin/env bash
# Installs the Debian packages that one kind of work needs, when any of them
# is missing (apt-get update once, then install):
#   bash scripts/deps.sh build     building norbix and norbix-tool, and
#                                  running them (scripts/run.sh)
#   bash scripts/deps.sh package   that and the Debian package's tools
#                                  (scripts/package.sh)
#   bash scripts/deps.sh [test]    everything: the tests, the second
#                                  compiler, fuzzing, clang-tidy, the
#                                  benchmarks (scripts/test.sh, bench/run.sh)
set -euo pipefail

set_name="${1:-test}"
case "$set_name" in
  build | package | test) ;;
  *)
    echo "usage: bash scripts/deps.sh [build | package | test]" >&2
    exit 2
    ;;
esac

# Building and running.
packages=(
  cmake g++ make pkg-config
  libncurses-dev ncurses-term     # terminal I/O (ncursesw) and terminal descriptions
  libcairo2-dev fonts-dejavu-core # chart rendering
  libsixel-dev                    # pixel charts in sixel terminals
  libpng-dev                      # PNG frames for kitty terminals and files
  libexpat1-dev                   # GPX and TCX activity files for import
  # The bitmap font of the pixel pages is built from these PC console fonts
  # (public domain), read through zlib.
  console-setup-linux zlib1g-dev
)
# The Debian package (dpkg-deb, dpkg-shlibdeps, fakeroot).
if [ "$set_name" != build ]; then
  packages+=(dpkg-dev fakeroot)
fi
if [ "$set_name" = test ]; then
  packages+=(
    libgtest-dev libvterm-dev     # unit tests; terminal emulator for end-to-end tests
    python3                       # the real-terminal test's driver
    libbenchmark-dev              # benchmarks
    valgrind                      # a whole session checked for leaks
    clang                         # a second compiler; libFuzzer targets of every file reader
    clang-tidy clang-format       # scripts/tidy.sh, scripts/format_check.sh
    groff-base man-db             # the man pages' rendering check
  )
  # The real-terminal test: xterm (sixel) and kitty on a virtual X display,
  # keys typed with xdotool, screenshots with ImageMagick's import.
  # mlterm: its answers (XTSMGRAPHICS item 1) must not be read as keys.
  packages+=(xvfb xterm kitty mlterm imagemagick x11-apps xdotool libgl1-mesa-dri)
fi

updated=false
# Installs those of the named packages that are not installed yet.
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  if [ "$updated" = false ]; then
    $sudo apt-get update
    updated=true
  fi
  $sudo apt-get install -y "${missing[@]}"
}

install_missing "${packages[@]}"

[ "$set_name" = test ] || exit 0
# The sanitizer and libFuzzer runtime of the clang just installed: its
# package carries clang's major version (libclang-rt-14-dev for clang 14).
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
if [ -z "$clang_major" ]; then
  echo "deps.sh: cannot tell the version of clang from: $(clang --version | head -n 1)" >&2
  exit 1
fi
install_missing "libclang-rt-$clang_major-dev"
