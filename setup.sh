#!/usr/bin/env bash
# Installs what Orvanta needs on Debian 12 and builds it.
#   ./setup.sh          install packages and build
#   ./setup.sh test     ... then run every test
#   ./setup.sh run      ... then start the program
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev googletest libgtest-dev
  fonts-noto-cjk poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"

case "${1:-}" in
  test) cd build && ctest --output-on-failure -j "$jobs" ;;
  run) exec ./build/client/orvanta ;;
  "") ;;
  *) echo "usage: $0 [test|run]" >&2; exit 2 ;;
esac
