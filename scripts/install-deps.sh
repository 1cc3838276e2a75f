#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, test and run.
# Packages already present are skipped; nothing is fetched when all are there.
set -euo pipefail

packages=(g++ cmake ninja-build make qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev libpng-dev fonts-dejavu-core fonts-noto-color-emoji fonts-noto-cjk fonts-lohit-deva
          fonts-league-spartan
          qt6-image-formats-plugins qt6-svg-dev desktop-file-utils appstream shared-mime-info dpkg-dev file
          parallel clang-format)
case "${1:-}" in
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  --bench) packages+=(librsvg2-bin) ;;
  --look) packages+=(xvfb x11-apps x11-utils imagemagick xdotool) ;;
  --style) packages+=(clang-tidy) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != *'install ok installed'* ]]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
