#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test; then builds the same
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) and runs every test again there.
set -euo pipefail
cd "$(dirname "$0")/.."
# With the arm64 cross build's packages: ctest runs it (Arm64UnderQemu).
bash scripts/install-deps.sh arm64
bash scripts/build.sh -DTESSAREL_WERROR=ON
ctest --test-dir build --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600
bash scripts/test-sanitizers.sh
