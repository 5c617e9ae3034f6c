#!/usr/bin/env bash
# The Android compile check: no NDK can be installed here, so every source the Android app is built
# from is compiled (-fsyntax-only, warnings as errors) as the NDK would see it (__ANDROID__ defined,
# API level 26) against the real Android platform headers that Debian packages
# (android-platform-frameworks-native-headers, android-liblog-dev), OpenJDK's jni.h and the Khronos
# EGL and GLES 3 headers:
#   1. every Android backend source (platform/**/Android*.cpp) and header, each header on its own;
#   2. every other source of the app (the platform's sources without the SDL ones, the headless
#      display, fontconfig's fallback and the desktop's xdg-open backends, the editor's folders, app/Main.cpp), so that nothing
#      desktop-only is left on the Android path.
# Two stand-ins, in scripts/android-check/include and on the command line, supply what Debian leaves
# out: <android/native_window.h> (the ANativeWindow_* functions we call, with the NDK's signatures)
# and bionic's __RENAME_IF_FILE_OFFSET64 macro (a symbol rename for 32-bit file offsets, nothing on
# arm64). What this cannot check: libc++'s differences from libstdc++, linking, and running.
set -euo pipefail
cd "$(dirname "$0")/.."

jni=""
for candidate in /usr/lib/jvm/java-17-openjdk-*/include /usr/lib/jvm/default-java/include /usr/lib/jvm/*/include; do
  if [ -f "$candidate/jni.h" ]; then jni=$candidate; break; fi
done
if [ -z "$jni" ]; then echo "check-android: no jni.h (openjdk-17-jdk-headless)"; exit 1; fi
for header in android/input.h android/log.h EGL/egl.h GLES3/gl3.h fast_float/fast_float.h; do
  if [ ! -f "/usr/include/android/$header" ] && [ ! -f "/usr/include/$header" ]; then
    echo "check-android: $header is missing (scripts/install-deps.sh installs it)"; exit 1
  fi
done

flags=(-std=c++20 -c -o /dev/null -Wall -Wextra -Werror
  -D__ANDROID__ -D__ANDROID_API__=26 "-D__RENAME_IF_FILE_OFFSET64(name)="
  -DTESSAREL_MARKET_URL='"https://example.invalid"' -DTESSAREL_VERSION='"check"'
  -Iscripts/android-check/include -I/usr/include/android -I"$jni" -I"$jni/linux" -I.
  -I/usr/include/freetype2 -I/usr/include/harfbuzz -I/usr/include/fribidi -I/usr/include/bullet
  -Iscripts/android-check/generated)

# The settings header CMake writes into the build folder, with empty values.
mkdir -p scripts/android-check/generated/services
trap 'rm -rf scripts/android-check/generated' EXIT
sed 's/@[A-Z_]*@//g' services/ServiceSettings.h.in > scripts/android-check/generated/services/ServiceSettings.h

backends=$(find platform -name 'Android*.cpp' | sort)
headers=$(find platform -name 'Android*.h' | sort)
others=$(
  { find platform -name '*.cpp' ! -name 'Android*' ! -name 'Sdl*' ! -name '*Sdl.cpp' ! -name DisplayHeadlessEgl.cpp \
      ! -name 'Fontconfig*' ! -name ProcessLauncher.cpp ! -name DesktopShareSheet.cpp ! -name DesktopUrlHandler.cpp
    # The editor's folders, as the top-level CMakeLists.txt lists them.
    for folder in $(sed -n '/^foreach(folder /,/)/p' CMakeLists.txt | sed 's/foreach(folder//; s/).*//'); do
      find "$folder" -maxdepth 1 -name '*.cpp'
    done; } | sort -u)

failed=0
check() {  # what, one more flag (-Wshadow for new code), then files
  local what=$1 extra=$2 count=0; shift 2
  local out
  for f in "$@"; do count=$((count + 1)); done
  if ! out=$(printf '%s\n' "$@" | xargs -P "${ANDROID_CHECK_JOBS:-4}" -I{} sh -c '
      f={}; case "$f" in *.h) printf "#include \"%s\"\n" "$f" | g++ "$@" -x c++ - ;; *) g++ "$@" "$f" ;; esac' _ "${flags[@]}" "$extra" 2>&1); then
    echo "$what: errors"; echo "$out"; failed=1
  else
    echo "$what: $count compile"
  fi
}
# shellcheck disable=SC2086
check "Android backend sources" -Wshadow $backends
# shellcheck disable=SC2086
check "Android backend headers, each alone" -Wshadow $headers
# shellcheck disable=SC2086
check "the app's other sources, as the NDK builds them" -Wno-shadow $others
exit $failed
