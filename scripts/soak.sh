#!/usr/bin/env bash
# A random-gesture soak of the headless editor for SECONDS (scripts/soak.py says what it does and
# checks). With --asan it drives the build of scripts/build-sanitizers.sh (build-asan/), so a
# sanitizer report is a finding too; otherwise the ordinary build in build/.
#
#   bash scripts/soak.sh SECONDS [--asan] [--jobs N] [--seed N]
#
# Workers (--jobs, by default one a core but one) run side by side, each its own sessions, in
# out/soak/; findings are kept there with the script and output that showed them, and the script
# ends with status 1 when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: bash scripts/soak.sh SECONDS [--asan] [--jobs N] [--seed N]" >&2
  exit 2
}
[ $# -ge 1 ] && [[ $1 =~ ^[0-9]+$ ]] || usage
seconds=$1
shift
asan=0
jobs=$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --asan) asan=1 ;;
    --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift ;;
    --seed) [ $# -ge 2 ] || usage; extra+=(--seed "$2"); shift ;;
    *) usage ;;
  esac
  shift
done
bash scripts/install-deps.sh
if [ $asan -eq 1 ]; then
  bash scripts/build-sanitizers.sh >/dev/null
  source scripts/sanitizer-env.sh
  binary=build-asan/tessarel
else
  bash scripts/build.sh >/dev/null
  binary=build/tessarel
fi
exec python3 scripts/soak.py --binary "$binary" --seconds "$seconds" --jobs "$jobs" --work out/soak "${extra[@]}"
