#!/usr/bin/env bash
# Installs what is missing, builds the editor (only it: the tests and benchmarks wait for build.sh or
# test.sh), and starts it (extra arguments go to tessarel).
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display the window could not be seen; headless runs, --help and --version need none.
windowless=0
for arg in "$@"; do
  case "$arg" in
    --) break ;;
    --headless | --help | -h | --version) windowless=1 ;;
  esac
done
if [ "$windowless" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are unset); start an X server, or run headless: bash scripts/run.sh --headless --script FILE" >&2
  exit 1
fi
bash scripts/install-deps.sh
bash scripts/build.sh --target tessarel
exec ./build/tessarel "$@"
