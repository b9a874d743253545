#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any of them is missing (apt-get update once, then install).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libncurses-dev ncurses-term     # terminal I/O (ncursesw) and terminal descriptions
  libcairo2-dev fonts-dejavu-core # chart rendering
  libsixel-dev                    # pixel charts in sixel terminals
  libpng-dev                      # PNG frames for kitty terminals and files
  libgtest-dev libvterm-dev       # unit tests; terminal emulator for end-to-end tests
  libbenchmark-dev                # benchmarks
  libexpat1-dev                   # GPX and TCX activity files for import
  valgrind                        # a whole session checked for leaks
  clang                           # a second compiler; libFuzzer targets of every file reader
  # The Debian package (dpkg-deb, dpkg-shlibdeps, fakeroot) and the man
  # pages' rendering check (groff, man -l); scripts/package.sh and the tests.
  dpkg-dev fakeroot groff-base man-db
  # The bitmap font of the pixel pages is built from these PC console fonts
  # (public domain), read through zlib.
  console-setup-linux zlib1g-dev
)
# The real-terminal test: xterm (sixel) and kitty on a virtual X display,
# keys typed with xdotool, screenshots with ImageMagick's import.
# mlterm: its answers (XTSMGRAPHICS item 1) must not be read as keys.
packages+=(xvfb xterm kitty mlterm imagemagick x11-apps xdotool libgl1-mesa-dri python3)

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

# The sanitizer and libFuzzer runtime of the clang just installed: its
# package carries clang's major version (libclang-rt-14-dev for clang 14).
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
if [ -z "$clang_major" ]; then
  echo "deps.sh: cannot tell the version of clang from: $(clang --version | head -n 1)" >&2
  exit 1
fi
install_missing "libclang-rt-$clang_major-dev"
