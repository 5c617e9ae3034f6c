#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer into
# build-asan/. CMake options given as arguments are passed on; the ordinary build in build/ is left
# as it is. Programs run from it want the settings of scripts/sanitizer-env.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mkdir -p build-asan
cc -O2 -c scripts/sanitizer-keep-libraries.c -o build-asan/sanitizer-keep-libraries.o
# GCC leaves float-to-int overflow out of "undefined"; it is asked for by name.
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
# Only what the tests run is built (no benchmarks, no header check, no Android checks, which build/
# does), and line tables are all the debug information a sanitizer's stack trace needs: the build
# takes far less time.
cmake -S . -B build-asan "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAREL_WERROR=ON \
  -DTESSAREL_BUILD_BENCH=OFF -DTESSAREL_HEADER_CHECK=OFF -DTESSAREL_ANDROID_CHECKS=OFF "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS=$sanitize" "-DCMAKE_CXX_FLAGS=$sanitize" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize $root/build-asan/sanitizer-keep-libraries.o" "$@" >/dev/null
cmake --build build-asan --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
