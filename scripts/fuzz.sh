#!/usr/bin/env bash
# Fuzzes every loader of outside input under ASan+UBSan (libFuzzer, Debian's clang):
#   ./scripts/fuzz.sh [seconds per target, default 30] [target ...]
# Targets: scene gltf animation picture sound script (default: all). Each first replays the
# fixtures in fuzz/fixtures/<target>/ (inputs that once crashed it), then fuzzes from seeds taken
# from the shipped files (assets/) and the corpus kept in build/fuzz/corpus/<target>/. Fails on a
# crash, a sanitizer report, a leak, a timeout or running out of memory; the input is left in
# build/fuzz/crashes/. Prints the executions of each target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene gltf animation picture sound script)
# SQ_FUZZ_NO_BUILD=1 runs the targets as last built (a long run beside other work).
if [ -z "${SQ_FUZZ_NO_BUILD:-}" ]; then
    ./scripts/install-deps.sh clang libclang-rt-14-dev
    cmake --preset fuzz >/dev/null
    build_targets=()
    for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
    cmake --build --preset fuzz --target "${build_targets[@]}"
fi

root=build/fuzz
mkdir -p "$root/crashes"
system_sounds=/usr/share/sounds/freedesktop/stereo

# Seeds: the shipped files of each kind (large ones are left out: they would slow every run).
seed() {
    local t=$1 dir=$root/seeds/$1
    rm -rf "$dir"
    mkdir -p "$dir"
    case $t in
        scene) python3 - "$dir" <<'PY'
import json, sys
# The meadow is 300 KB; each of its top-level objects (with its children) becomes a small scene.
scene = json.load(open("assets/scenes/meadow.json"))
for i, o in enumerate(scene.get("objects", [])):
    with open(f"{sys.argv[1]}/object{i:03d}.json", "w") as f:
        json.dump({"objects": [o]}, f)
for i, o in enumerate(scene.get("templates", [])):
    with open(f"{sys.argv[1]}/template{i:03d}.json", "w") as f:
        json.dump({"templates": [o]}, f)
PY
            ;;
        gltf)
            # The small binary models, plus a few text ones with tiny buffers: base64 is a small part
            # of the loader, and big data URIs would have the fuzzer lexing base64 most of the time.
            find assets/models -name '*.glb' -size -16k -exec cp {} "$dir" \;
            python3 tools/glbpack/glbpack.py --unpack --out "$dir" \
                assets/models/fence_post.glb assets/models/grass_tuft.glb >/dev/null
            python3 - "$dir" <<'PY'
import base64, json, struct, sys
# One triangle on a node under a parent, with a two-key rotation clip: every part of the format
# the loader reads, in a few hundred bytes.
pos = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
nrm = struct.pack("<9f", 0, 0, 1, 0, 0, 1, 0, 0, 1)
idx = struct.pack("<3H", 0, 1, 2) + b"\0\0"
times = struct.pack("<2f", 0, 1)
rots = struct.pack("<8f", 0, 0, 0, 1, 0, 0.7071068, 0, 0.7071068)
data = pos + nrm + idx + times + rots
views, at = [], 0
for part in (pos, nrm, idx, times, rots):
    views.append({"buffer": 0, "byteOffset": at, "byteLength": len(part)})
    at += len(part)
views[2]["byteLength"] = 6
doc = {"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
       "nodes": [{"name": "Root", "children": [1]}, {"name": "Tri", "mesh": 0, "translation": [0, 1, 0]}],
       "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2,
                                                  "material": 0}]}],
       "materials": [{"name": "Plain", "pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.2, 1]}}],
       "animations": [{"name": "Spin", "samplers": [{"input": 3, "output": 4, "interpolation": "LINEAR"}],
                       "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}}]}],
       "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                      "min": [0, 0, 0], "max": [1, 1, 0]},
                     {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                     {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"},
                     {"bufferView": 3, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
                     {"bufferView": 4, "componentType": 5126, "count": 2, "type": "VEC4"}],
       "bufferViews": views,
       "buffers": [{"byteLength": len(data),
                    "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode("ascii")}]}
with open(f"{sys.argv[1]}/triangle.gltf", "w") as f:
    json.dump(doc, f, separators=(",", ":"))
PY
            ;;
        animation) cp assets/anim/*.json "$dir" ;;
        picture) cp assets/pictures/*.png "$dir" ;;
        sound)
            find assets/sounds -size -64k -type f -exec cp {} "$dir" \;
            for s in camera-shutter.oga complete.oga; do
                [ -f "$system_sounds/$s" ] && cp "$system_sounds/$s" "$dir"
            done
            ;;
        script) cp assets/scripts/*.json "$dir" ;;
    esac
}

dict() {
    case $1 in
        picture) echo fuzz/dict/png.dict ;;
        sound) echo fuzz/dict/sound.dict ;;
        *) echo fuzz/dict/json.dict ;;
    esac
}

# Longest input: a few times the largest seed (scripts and controllers are small files).
max_len() {
    case $1 in
        script | animation) echo 8192 ;;
        *) echo 65536 ;;
    esac
}

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
    bin=$root/fuzz/fuzz_$t
    fixtures=fuzz/fixtures/$t
    if [ -d "$fixtures" ] && [ -n "$(ls -A "$fixtures")" ]; then
        echo "fuzz: $t: replaying the fixtures in $fixtures"
        if ! "$bin" -rss_limit_mb=2048 -timeout=10 "$fixtures"/* >"$root/$t-fixtures.log" 2>&1; then
            tail -30 "$root/$t-fixtures.log" >&2
            failed+=("$t (fixtures)")
            continue
        fi
    fi
    seed "$t"
    mkdir -p "$root/corpus/$t"
    log=$root/$t.log
    status=0
    "$bin" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -dict="$(dict "$t")" -artifact_prefix="$root/crashes/$t-" \
        "$root/corpus/$t" "$root/seeds/$t" >"$log" 2>&1 || status=$?
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
    if [ "$status" -ne 0 ]; then
        echo "fuzz: $t: FAILED after $runs executions (exit $status); the end of $log:" >&2
        tail -40 "$log" >&2
        failed+=("$t")
    else
        echo "fuzz: $t: $runs executions in $seconds s, no crash"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${failed[*]} (inputs in $root/crashes/)" >&2
    exit 1
fi
echo "fuzz: passed"
