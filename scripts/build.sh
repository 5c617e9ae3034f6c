#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info): everything, or with --target NAME only
# that target and what it needs (run.sh builds just the editor). CMake options given as arguments
# (-DTESSAREL_WERROR=ON) configure the build again with them. CMAKE_BUILD_PARALLEL_LEVEL sets the
# number of jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
target=()
options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target) target=(--target "$2"); shift 2 ;;
    *) options+=("$1"); shift ;;
  esac
done
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f build/CMakeCache.txt ] || [ ${#options[@]} -gt 0 ]; then
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
fi
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${target[@]}"
