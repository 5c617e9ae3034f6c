#!/usr/bin/env bash
# Checks what `cmake --install` and `cpack -G DEB` make of a finished build (default build/): the
# package holds the editor, its .desktop entry and its icons; unpacked into a scratch root with
# dpkg-deb, the editor found there runs headless and adds a block; the install rules put the same
# files under a prefix. Says what is wrong and ends with status 1 at the first fault.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

files=(bin/tessarel share/applications/tessarel.desktop share/icons/hicolor/48x48/apps/tessarel.png
       share/icons/hicolor/256x256/apps/tessarel.png)
expect_files() {
  for f in "${files[@]}"; do [ -f "$1/$f" ] || fail "$2 has no $f"; done
  grep -qx 'Exec=tessarel' "$1/share/applications/tessarel.desktop" || fail "$2: the .desktop entry does not start tessarel"
  grep -qx 'Icon=tessarel' "$1/share/applications/tessarel.desktop" || fail "$2: the .desktop entry names another icon"
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"
expect_files "$scratch/prefix" "cmake --install"

cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$scratch"/package/tessarel_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no tessarel_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
for p in fonts-roboto fonts-material-design-icons-iconfont libsdl2-2.0-0; do
  [[ "$depends" == *"$p"* ]] || fail "the package does not depend on $p (Depends: $depends)"
done
dpkg-deb -x "$deb" "$scratch/root"
expect_files "$scratch/root/usr" "the package"

# The unpacked editor, headless, through the real input path: a tap on the ground adds a block.
printf 'frames 2\ntap 640 500\nframes 2\ndump state.json\n' >"$scratch/run.script"
(cd "$scratch" && ./root/usr/bin/tessarel --headless --data-dir=data --script run.script >run.log 2>&1) ||
  { cat "$scratch/run.log" >&2; fail "the unpacked editor did not run"; }
python3 -c 'import json, sys; sys.exit(0 if len(json.load(open(sys.argv[1]))["blocks"]) == 1 else 1)' \
  "$scratch/state.json" || fail "the unpacked editor did not add the tapped block"
echo "check-package: $(basename "$deb") installs the editor, its .desktop entry and icons, and runs"
