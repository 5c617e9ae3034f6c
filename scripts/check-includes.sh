#!/usr/bin/env bash
# Checks the include rules of docs/INTERNALS.md and names every include that breaks one:
#   1. platform/ includes nothing of the editor; the editor includes no SDL, GL, EGL or Bullet header.
#   2. No include circle between the editor's components (a header and its source count as one).
#   3. No include circle between the editor's folders, leaving out scene/ (the hub folder, which every
#      folder may include and whose controller includes the parts it forwards to) and app/ (the top,
#      which may include every folder).
#   4. In scene/ only the controller, SceneManager, includes other editor folders.
# Exits with status 0 when all hold, 1 otherwise. Needs only bash, grep, sed and tsort.
set -euo pipefail
cd "$(dirname "$0")/.."

editor_re='scene|camera|selection|history|render|files|palette|app'
failed=0

# "file included" for every quoted include of an editor header in the given folders.
includes() {
  grep -rHE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($editor_re)/" "$@" 2>/dev/null |
    sed -E 's/^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1 \2/' || true
}

# Reads "from to" pairs; reports a circle, if any, under the given title.
no_circle() {
  local title=$1 out
  if ! out=$(tsort 2>&1 >/dev/null); then
    echo "$title:"
    echo "$out" | sed -n 's/^tsort: \([^-].*\)$/  \1/p'

    failed=1
  fi
}

folders=()
for d in scene camera selection history render files palette app; do [ -d "$d" ] && folders+=("$d"); done

# 1. The engine layer and the editor stay apart.
if out=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($editor_re)/" platform); then
  echo "platform/ includes the editor:"; echo "$out" | sed 's/^/  /'; failed=1
fi
if out=$(grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]+<(SDL|GLES|GL/|EGL/|KHR/|bullet/|bt[A-Z]|Bullet)' "${folders[@]}"); then
  echo "the editor includes a backend library (only platform/ may):"; echo "$out" | sed 's/^/  /'; failed=1
fi

edges=$(includes "${folders[@]}")

# 2. Components: a path without its extension.
components=$(echo "$edges" | sed -E 's/\.(h|cpp) / /; s/\.h$//' | awk 'NF == 2 && $1 != $2')
no_circle "include circle between components (each includes the next, the last the first)" <<<"$components"

# 3. Folders, scene/ and app/ left out.
between=$(echo "$edges" | awk '{ split($1, a, "/"); split($2, b, "/"); print a[1], b[1] }' |
  awk '$1 != $2 && $1 !~ /^(scene|app)$/ && $2 !~ /^(scene|app)$/')
no_circle "include circle between editor folders" <<<"$between"

# 4. The rest of scene/ stays below the parts.
if out=$(echo "$edges" | awk '$1 ~ /^scene\// && $1 !~ /^scene\/SceneManager\./ && $2 !~ /^scene\//'); [ -n "$out" ]; then
  echo "scene/ beside its controller includes another editor folder:"; echo "$out" | sed 's/^/  /'; failed=1
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "includes: no circle between components or part folders; in scene/ only SceneManager includes the parts"
