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
  clang libclang-rt-14-dev        # libFuzzer targets of every file reader
  # The Debian package (dpkg-deb, dpkg-shlibdeps, fakeroot) and the man
  # pages' rendering check (groff, man -l); scripts/package.sh and the tests.
  dpkg-dev fakeroot groff-base man-db
  # The bitmap font of the pixel pages is built from these PC console fonts
  # (public domain), read through zlib.
  console-setup-linux zlib1g-dev
)
# The real-terminal test: xterm (sixel) and kitty on a virtual X display,
# keys typed with xdotool, screenshots with ImageMagick's import.
packages+=(xvfb xterm kitty imagemagick x11-apps xdotool libgl1-mesa-dri python3)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y "${missing[@]}"
fi
