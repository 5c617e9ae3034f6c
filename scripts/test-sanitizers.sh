#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there: a sanitizer report fails the test that caused it. CMake
# options given as arguments are passed on; the ordinary build in build/ is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
root=$PWD
mkdir -p build-asan
cc -O2 -c scripts/sanitizer-keep-libraries.c -o build-asan/sanitizer-keep-libraries.o
# GCC leaves float-to-int overflow out of "undefined"; it is asked for by name.
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S . -B build-asan "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAREL_WERROR=ON \
  -DTESSAREL_BUILD_BENCH=OFF "-DCMAKE_C_FLAGS=$sanitize" "-DCMAKE_CXX_FLAGS=$sanitize" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize $root/build-asan/sanitizer-keep-libraries.o" "$@" >/dev/null
cmake --build build-asan --parallel "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 900
