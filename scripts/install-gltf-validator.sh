#!/usr/bin/env bash
# Installs the Khronos glTF validator (the npm package gltf-validator) into .tools/ of the checkout,
# where the export tests look for it. Does nothing when that version is there already.
set -euo pipefail
cd "$(dirname "$0")/.."
version=2.0.0-dev.3.10
prefix=.tools/gltf-validator
installed=$(node -e "console.log(require('./$prefix/node_modules/gltf-validator/package.json').version)" 2>/dev/null || true)
if [ "$installed" = "$version" ]; then exit 0; fi
if ! command -v npm >/dev/null 2>&1; then
  echo "install-gltf-validator: npm is missing (Node.js is needed for the glTF validator)" >&2
  exit 1
fi
echo "Installing gltf-validator $version into $prefix"
mkdir -p "$prefix"
npm install --silent --no-audit --no-fund --prefix "$prefix" "gltf-validator@$version" >/dev/null
