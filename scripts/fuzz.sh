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
        gltf) find assets/models -name '*.gltf' -size -64k -exec cp {} "$dir" \; ;;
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
