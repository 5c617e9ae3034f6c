#!/usr/bin/env bash
# Blender (headless) and assimp read exported models, and their figures are compared with the
# editor's own. Too heavy for every CI run (Blender takes seconds to start on two cores); run it by hand:
#
#   bash scripts/check-export-blender.sh                  a design of every shape in every quarter turn
#                                                         and a selection open, exported by the editor
#   bash scripts/check-export-blender.sh FILE TRIANGLES   one file, against the triangle count given
#                                                         (what build/bench/ExportBench prints)
#
# Prints, per file, the editor's and Blender's triangle counts and bounding boxes (in the file's own
# axes and units) and assimp's face count; exits with status 1 when any differ.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in blender assimp python3; do
  command -v "$tool" >/dev/null || { echo "check-export-blender: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What Blender makes of a file: every mesh object's triangles and the bounds of all of them, in the
# file's axes (the glTF importer turns y-up into Blender's z-up; STL comes in as it is).
read_with_blender() {
  blender --background --factory-startup --python-expr '
import bpy, sys, json
# Debian 12 pairs Blender 3.4, whose glTF importer still says numpy.bool, with numpy 1.24, which
# no longer has it.
import numpy
if not hasattr(numpy, "bool"):
    numpy.bool = bool
path = sys.argv[sys.argv.index("--") + 1]
bpy.ops.wm.read_factory_settings(use_empty=True)
if path.endswith(".glb"):
    bpy.ops.import_scene.gltf(filepath=path)
else:
    bpy.ops.import_mesh.stl(filepath=path)
tris, lo, hi, meshes = 0, [1e30] * 3, [-1e30] * 3, 0
for o in bpy.context.scene.objects:
    if o.type != "MESH":
        continue
    meshes += 1
    m = o.data
    m.calc_loop_triangles()
    tris += len(m.loop_triangles)
    for v in m.vertices:
        w = o.matrix_world @ v.co
        p = (w.x, w.z, -w.y) if path.endswith(".glb") else (w.x, w.y, w.z)
        lo = [min(a, b) for a, b in zip(lo, p)]
        hi = [max(a, b) for a, b in zip(hi, p)]
print("BLENDER " + json.dumps({"meshes": meshes, "triangles": tris, "min": lo, "max": hi}))
' -- "$1" 2>/dev/null | sed -n 's/^BLENDER //p'
}

assimp_faces() { assimp info "$1" 2>/dev/null | sed -n 's/^Faces: *//p' | head -1; }

failed=0
report() {  # file, editor's triangles, editor's bounds as JSON ("null" when not known)
  local file=$1 triangles=$2 bounds=$3 blender faces
  blender=$(read_with_blender "$file")
  faces=$(assimp_faces "$file")
  python3 - "$file" "$triangles" "$bounds" "$blender" "$faces" <<'PY' || failed=1
import json, sys
path, triangles, bounds, blender, faces = sys.argv[1], int(sys.argv[2]), json.loads(sys.argv[3]), json.loads(sys.argv[4]), int(sys.argv[5] or -1)
print(path)
print(f"  editor:  {triangles} triangles" + (f", bounds {bounds['min']} .. {bounds['max']}" if bounds else ""))
print(f"  Blender: {blender['triangles']} triangles in {blender['meshes']} mesh objects, bounds "
      f"{[round(v, 4) for v in blender['min']]} .. {[round(v, 4) for v in blender['max']]}")
print(f"  assimp:  {faces} faces")
ok = blender["triangles"] == triangles and faces == triangles
if path.endswith(".stl") and blender["triangles"] != triangles:
    # Blender's STL importer joins corners at the same place and keeps one of two faces with the
    # same corners: where two blocks touch face to face (a cube and a prism, say), both faces are in
    # the file, one each way. Count them in the file itself.
    import struct
    data = open(path, "rb").read()
    n = struct.unpack_from("<I", data, 80)[0]
    seen, repeats = set(), 0
    for i in range(n):
        v = struct.unpack_from("<9f", data, 84 + 50 * i + 12)
        key = tuple(sorted((v[0:3], v[3:6], v[6:9])))
        repeats += key in seen
        seen.add(key)
    print(f"  the file: {repeats} faces repeat another face's corners (touching blocks); "
          f"{triangles} - {repeats} = {triangles - repeats}")
    ok = blender["triangles"] == triangles - repeats and faces == triangles
if bounds:
    ok = ok and all(abs(a - b) < 1e-3 for k in ("min", "max") for a, b in zip(bounds[k], blender[k]))
print("  " + ("same" if ok else "DIFFERENT"))
sys.exit(0 if ok else 1)
PY
}

if [ $# -ge 2 ]; then
  while [ $# -ge 2 ]; do report "$1" "$2" null; shift 2; done
  exit $failed
fi

# The editor's own export of a design of every shape in every quarter turn about x, y and z.
mkdir -p "$work/data"
python3 - "$work/data/every shape.bq" <<'PY'
import sys
ids = ["block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"]
out = ['\ufeff<?xml version="1.0" encoding="utf-8"?>', "<root>", "  <blocks>"]
i = 0
for block in ids:
    for x in range(4):
        for y in range(4):
            for z in range(4):
                pos = (i % 16 - 7.5, 0.5 + i // 256, (i // 16) % 16 - 7.5)
                out += ["    <block>", f"      <id>{block}</id>"]
                out += [f"      <{n}>{v:g}</{n}>" for n, v in zip(("posX", "posY", "posZ", "rotX", "rotY", "rotZ"), pos + (90 * x, 90 * y, 90 * z))]
                out += ["    </block>"]
                i += 1
out += ["  </blocks>", "</root>"]
open(sys.argv[1], "w", encoding="utf-8").write("\n".join(out) + "\n")
PY
menu="click Canvas/ButtonMenu
click Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/ButtonExport"
cat > "$work/export.script" <<EOF
frames 2
$menu
click Canvas/RawImageExport/Card/Buttons/ButtonGltf
frames 1
dump $work/glb.json
$menu
click Canvas/RawImageExport/Card/Buttons/ButtonStl
frames 1
dump $work/stl.json
EOF
build=${TESSAREL_BUILD:-build}
[ -x "$build/tessarel" ] || bash scripts/build.sh >/dev/null
"$build/tessarel" --headless --data-dir "$work/data" --open "every shape" --script "$work/export.script" >/dev/null 2>&1
for format in glb stl; do
  json="$work/$format.json"
  file=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["export"]["path"])' "$json")
  triangles=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["export"]["triangles"])' "$json")
  bounds=$(python3 -c '
import json, sys
e = json.load(open(sys.argv[1]))["export"]
print(json.dumps({"min": [min(m["min"][k] for m in e["meshes"]) for k in range(3)],
                  "max": [max(m["max"][k] for m in e["meshes"]) for k in range(3)]}))' "$json")
  report "$file" "$triangles" "$bounds"
done
exit $failed
