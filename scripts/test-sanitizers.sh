#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there: a sanitizer report fails the test that caused it. CMake
# options given as arguments are passed on; the ordinary build in build/ is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build-sanitizers.sh "$@"
source scripts/sanitizer-env.sh
ctest --test-dir build-asan --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 900
