#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tessarel need.
# Idempotent: it asks apt only for what is missing and stays quiet when nothing is.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm-dev
  libglm-dev libbullet-dev libpugixml-dev nlohmann-json3-dev
  libfreetype-dev fonts-roboto fonts-material-design-icons-iconfont
  libharfbuzz-dev libfribidi-dev libfontconfig-dev fonts-noto-core fonts-droid-fallback
  libturbojpeg0-dev libjpeg-dev libpng-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth locales python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The design-file tests write a file under a locale that uses a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
