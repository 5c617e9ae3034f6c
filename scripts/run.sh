#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor (extra arguments go to tessarel).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/tessarel "$@"
