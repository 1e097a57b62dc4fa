#!/usr/bin/env bash
# Installs the Debian 12 packages Snapquest builds and runs with, if any is missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libtinygltf-dev libstb-dev libpng-dev libfreetype-dev libglm-dev nlohmann-json3-dev
  libspdlog-dev libcli11-dev python3 libtweeny-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-quicksand fonts-material-design-icons-iconfont sound-theme-freedesktop
  "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "snapquest: installing missing Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "snapquest: these packages are missing and I can neither run as root nor use sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as an administrator (apt-get install ...) and run this command again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
