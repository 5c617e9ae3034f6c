#!/usr/bin/env bash
# Cross-builds the editor and its tests for arm64 (phones are arm64: char is unsigned there, and
# alignment faults surface differently) into build-arm64/, then runs under qemu-aarch64 every test
# program that needs no GL (a headless GL context would need an arm64 Mesa under emulation too).
# Installs the arm64 packages first (scripts/install-deps.sh arm64). Prints how many programs ran and
# passed, and how long the build and the run took. TESSAREL_ARM64_JOBS sets the build's jobs
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh arm64
start=$(date +%s)
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S . -B build-arm64 "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/arm64-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAREL_WERROR=ON -DTESSAREL_BUILD_BENCH=OFF -DTESSAREL_HEADER_CHECK=OFF \
  -DTESSAREL_ANDROID_CHECKS=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
# The programs that open a GL context (or run the editor's binary, which does) are built, not run.
needs_gl='OpenHeadless|BinaryFixture|TESSAREL_BINARY|Display::'
programs=()
for source in tests/*Test.cpp tests/android/AndroidSeamTest.cpp; do
  grep -qE "$needs_gl" "$source" && continue
  programs+=("$(basename "${source%.cpp}")")
done
cmake --build build-arm64 --parallel "${TESSAREL_ARM64_JOBS:-$(nproc)}"
built=$(date +%s)

# The :arm64 packages' loader and libraries (see scripts/arm64-toolchain.cmake).
unset QEMU_LD_PREFIX
passed=0
failed=()
for program in "${programs[@]}"; do
  binary=build-arm64/tests/$program
  file "$binary" | grep -q 'ARM aarch64' || { echo "test-arm64: $binary is not an arm64 program"; exit 1; }
  if qemu-aarch64 "$binary" --gtest_brief=1 > "build-arm64/$program.log" 2>&1; then
    passed=$((passed + 1))
  else
    failed+=("$program")
    tail -30 "build-arm64/$program.log"
  fi
done
finished=$(date +%s)
echo "test-arm64: built in $((built - start)) s; ${#programs[@]} test programs ran under qemu-aarch64 in $((finished - built)) s"
echo "arm64: ${passed} passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then echo "failed: ${failed[*]} (logs in build-arm64/)"; exit 1; fi
