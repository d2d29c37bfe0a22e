#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libsqlite3-dev
  libgtest-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  fonts-noto-color-emoji fonts-dejavu-core
  xvfb xdotool imagemagick
  zenity
)
# libFuzzer and ASan for clang 14 come in libclang-rt-14-dev.
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-14-dev); fi
# The curve report's plots (make curve).
if [ "${1:-}" = "--curve" ]; then packages+=(gnuplot-nox); fi
# The browser build: emscripten (with node-acorn), the atlas picture's WebP encoder, the font
# subsetter, Chromium for its tests, Node.js and npm for playwright-core (a Node.js from elsewhere,
# such as NodeSource's, which has npm inside, will do).
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn libwebp-dev python3-fonttools python3-brotli chromium)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Another apt or dpkg at work (an unattended upgrade, a second build) holds its locks: wait for
  # it rather than stop. The install waits by itself (DPkg::Lock::Timeout); the update's lock on
  # the package lists is not covered by it, so the update is tried again while that lock is taken.
  wait_lock=(-o DPkg::Lock::Timeout=1800)
  for try in $(seq 1 180); do
    if out=$(apt-get "${wait_lock[@]}" update -qq 2>&1); then break; fi
    if [ "$try" -eq 180 ] || ! printf '%s' "$out" | grep -q 'Could not get lock'; then
      printf '%s\n' "$out" >&2
      exit 1
    fi
    echo "Another apt is running (its lock is taken); waiting for it..."
    sleep 10
  done
  apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
