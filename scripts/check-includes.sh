#!/usr/bin/env bash
# Checks the include rules of docs/INTERNALS.md and names every include that breaks one:
#   1. platform/ includes nothing of the editor; the editor includes no SDL, GL, EGL, Bullet or
#      Android header; in platform/ only the Android backends (Android*) include Android's or JNI's.
#   2. No include circle between the editor's components (a header and its source count as one).
#   3. No include circle between the editor's folders, every folder counted.
#   4. A folder includes only the folders its CMakeLists links (tessarel_folder(... LINKS ...)), directly
#      or through what those link; the build fails on such an include too, this says which one it is.
# Exits with status 0 when all hold, 1 otherwise. Needs only bash, grep, sed, awk and tsort.
set -euo pipefail
cd "$(dirname "$0")/.."

# The editor's folders, each a library: a folder's own CMakeLists.txt calls tessarel_folder.
mapfile -t folders < <(grep -rl --include=CMakeLists.txt '^tessarel_folder(' . | sed -E 's#^\./##; s#/CMakeLists\.txt$##' | sort)
editor_re=$(printf '%s\n' "${folders[@]}" | sed 's#/.*##' | sort -u | paste -sd'|')
failed=0

# The folder a file belongs to: the longest editor folder that holds it (app/setup before app).
folder_of() {
  awk -v list="$(printf '%s\n' "${folders[@]}" | awk '{ print length($0), $0 }' | sort -rn | cut -d' ' -f2 | paste -sd' ')" '
    BEGIN { n = split(list, f, " ") }
    { for (i = 1; i <= n; ++i) if (index($0, f[i] "/") == 1 && index(substr($0, length(f[i]) + 2), "/") == 0) { print f[i]; next }
      print "?" }'
}

# "file included" for every quoted include of an editor header in the given folders (not below them).
includes() {
  for d in "$@"; do
    grep -HE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($editor_re)/" "$d"/*.h "$d"/*.cpp 2>/dev/null |
      sed -E 's/^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1 \2/' || true
  done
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

# 1. The engine layer and the editor stay apart.
if out=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($editor_re)/" platform); then
  echo "platform/ includes the editor:"; echo "$out" | sed 's/^/  /'; failed=1
fi
if out=$(for d in "${folders[@]}"; do grep -nE \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]+<(SDL|GLES|GL/|EGL/|KHR/|bullet/|bt[A-Z]|Bullet|android/|jni\.h)' "$d"/*.h "$d"/*.cpp 2>/dev/null; done); [ -n "$out" ]; then
  echo "the editor includes a backend library (only platform/ may):"; echo "$out" | sed 's/^/  /'; failed=1
fi

# Android's headers (and JNI's) only in the Android backends, platform/**/Android*; the editor never.
if out=$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+<(android/|jni\.h)' \
  platform "${folders[@]}" | grep -vE '^platform/[^:]*/Android[^/:]*:'); then
  echo "an Android header outside the Android backends:"; echo "$out" | sed 's/^/  /'; failed=1
fi

edges=$(includes "${folders[@]}")

# 2. Components: a path without its extension.
components=$(echo "$edges" | sed -E 's/\.(h|cpp) / /; s/\.h$//' | awk 'NF == 2 && $1 != $2')
no_circle "include circle between components (each includes the next, the last the first)" <<<"$components"

# Folder pairs "from to" of every include between two editor folders.
pairs=$(paste -d' ' <(echo "$edges" | cut -d' ' -f1 | folder_of) <(echo "$edges" | cut -d' ' -f2 | folder_of) <(echo "$edges") |
  awk '$1 != $2')

# 3. Folders.
no_circle "include circle between editor folders" <<<"$(echo "$pairs" | cut -d' ' -f1,2)"

# 4. Includes follow the links. "lib dep" for every LINKS entry of tessarel_folder calls.
links=$(for d in "${folders[@]}"; do
  tr '\n' ' ' <"$d/CMakeLists.txt" | grep -oE 'tessarel_folder\([^)]*\)' | sed -E 's/tessarel_folder\(([^ ]+) LINKS (.*)\)/\1 \2/' |
    awk '{ for (i = 2; i <= NF; ++i) if ($i ~ /^tessarel_/) { sub(/^tessarel_/, "", $i); print $1, $i } }'
done)
# A library's name is its folder with "_" for "/".
reach() {  # the folders a folder may include: itself and everything its links reach
  local start=$1 seen=" $1 " queue=("$1") next dep
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    while read -r dep; do
      [ -n "$dep" ] || continue
      dep=${dep//_//}
      case "$seen" in *" $dep "*) ;; *) seen+="$dep "; queue+=("$dep") ;; esac
    done < <(echo "$links" | awk -v f="$next" '$1 == f { print $2 }')
  done
  echo "$seen"
}
while read -r from to file header; do
  [ -n "$from" ] || continue
  allowed=$(reach "$from")
  case "$allowed" in *" $to "*) ;; *) echo "$file includes $header, but $from/ does not link $to/"; failed=1 ;; esac
done <<<"$pairs"

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "includes: no circle between components or folders (${#folders[@]} editor folders); every folder includes only what it links"
