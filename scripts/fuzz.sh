#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan and UBSan on) into build-fuzz/ and runs them:
#
#   bash scripts/fuzz.sh TARGET SECONDS     one target, e.g. DesignFile or DesignFileFuzz
#   bash scripts/fuzz.sh all SECONDS        every target at the same time, each for SECONDS
#
# The targets: DesignFile (the design-file reader, on inputs up to 1 MiB: a design of thousands of
# blocks), PaletteJson (the stored palette), Preferences (the preferences loader), RecoveryFile (the recovery
# file's reader, past its checksum), Script (the script parser), TextLayout (laying out any UTF-8 text); all but DesignFile on libFuzzer's default length.
# Each starts from its seeds in fuzz/corpus/<target>/ and keeps what it finds in
# build-fuzz/corpus/<target>/; an input that crashes one is written to build-fuzz/artifacts/<target>/
# and the script ends with status 1. Besides the project's packages it needs clang and its libFuzzer
# runtime (clang, libclang-rt-dev), installed here when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: bash scripts/fuzz.sh TARGET|all SECONDS   (targets: DesignFile PaletteJson Preferences RecoveryFile Script TextLayout)" >&2
  exit 2
}
[ $# -eq 2 ] || usage
[[ $2 =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] || usage
seconds=$2
all=(DesignFileFuzz PaletteJsonFuzz PreferencesFuzz RecoveryFileFuzz ScriptFuzz TextLayoutFuzz)
if [ "$1" = all ]; then
  targets=("${all[@]}")
else
  name=${1%Fuzz}Fuzz
  [ -f "fuzz/$name.cpp" ] || usage
  targets=("$name")
fi

bash scripts/install-deps.sh
missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSAREL_FUZZ=ON -DTESSAREL_BUILD_TESTS=OFF -DTESSAREL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}" >build-fuzz/build.log || {
  tail -40 build-fuzz/build.log
  exit 1
}

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  rm -rf "build-fuzz/artifacts/$t"
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t"
  # The first folder takes what the run finds; the seeds are only read.
  length=()
  # Lengths up to the limit from the start, not grown slowly from the seeds' sizes.
  if [ "$t" = DesignFileFuzz ]; then length=(-max_len=1048576 -len_control=0); fi
  "build-fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -dict="fuzz/$t.dict" "${length[@]}" \
    -artifact_prefix="build-fuzz/artifacts/$t/" "build-fuzz/corpus/$t" "fuzz/corpus/$t" \
    >"build-fuzz/$t.log" 2>&1 &
done
failed=0
wait || true
for t in "${targets[@]}"; do
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$t.log" | tail -1)
  found=$(find "build-fuzz/artifacts/$t" -type f | wc -l)
  echo "$t: ${execs:-?} execs in $seconds s, $found crashing inputs (log: build-fuzz/$t.log)"
  if [ "$found" -gt 0 ] || [ -z "$execs" ]; then failed=1; fi
done
exit $failed
