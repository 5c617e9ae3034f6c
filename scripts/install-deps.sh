#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tessarel need, and the glTF
# validator from npm (the export tests' reader). With --blender also Blender and numpy, which only
# scripts/check-export-blender.sh uses (too heavy for every CI machine).
# Idempotent: it asks apt only for what is missing and stays quiet when nothing is.
#   bash scripts/install-deps.sh          what the build and every test of scripts/test.sh need
#   bash scripts/install-deps.sh arm64    also the arm64 cross build's (scripts/test-arm64.sh): the
#                                         cross compilers, qemu and the :arm64 development packages,
#                                         after adding the arm64 architecture to dpkg
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git file unzip
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm-dev
  libglm-dev libbullet-dev libpugixml-dev nlohmann-json3-dev libfast-float-dev
  libfreetype-dev fonts-roboto fonts-material-design-icons-iconfont
  libharfbuzz-dev libfribidi-dev libfontconfig-dev fonts-noto-core fonts-droid-fallback
  libturbojpeg0-dev libjpeg-dev libpng-dev libcurl4-openssl-dev
  libtinygltf-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth locales python3 admesh assimp-utils
  # The Android checks: the platform headers, jni.h and a JVM, aapt2, zipalign, apksigner and the
  # framework resources.
  android-platform-frameworks-native-headers android-liblog-dev openjdk-17-jdk-headless
  aapt zipalign apksigner android-framework-res
)
if [ "${1:-}" = arm64 ]; then
  packages+=(crossbuild-essential-arm64 qemu-user
    libsdl2-dev:arm64 libgles-dev:arm64 libegl-dev:arm64 libbullet-dev:arm64 libpugixml-dev:arm64
    libfreetype-dev:arm64 libharfbuzz-dev:arm64 libfribidi-dev:arm64 libfontconfig-dev:arm64 libturbojpeg0-dev:arm64 libjpeg-dev:arm64 libpng-dev:arm64
    libcurl4-openssl-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libtinygltf-dev:arm64 zlib1g-dev:arm64)
fi
if [ "${1:-}" = "--blender" ]; then packages+=(blender python3-numpy); fi
# The glTF validator runs on Node.js; machines that come without it get Debian's.
if ! command -v npm >/dev/null 2>&1; then packages+=(nodejs npm); fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# apt waits for a lock another apt holds, up to ten minutes.
apt_get() { $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"; }

if [ "${1:-}" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the arm64 architecture"
  $SUDO dpkg --add-architecture arm64
  apt_get update -qq
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The design-file tests write a file under a locale that uses a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# The Khronos glTF validator, from npm, into .tools/ (the export tests' set-up step runs it too).
bash "$(dirname "$0")/install-gltf-validator.sh"
