#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, build folder build/fuzz) and runs them:
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
#
# TARGET is one of the names below (default: all, one after the other), each
# run for SECONDS (default 60). The corpus grows in build/fuzz/corpus/<target>,
# seeded from fuzz/seeds, the test fixtures and the kept regression inputs.
# An input that crashes, leaks, takes more than 1 s or more than 2 GB is
# written to build/fuzz/findings/<target>/; once mended, keep it in
# fuzz/regressions/<target>/ so that the test suite replays it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=(decode_buf decode_buf500 decode_waypoints txt kml gpx gpx_expat csv track_text
    waypoint_text private_profile)
targets+=(elevation_json elevation_xml hgt)
targets+=(jet_migration tuile reglages)
targets+=(fit tcx)
target="${1:-all}"
seconds="${2:-60}"

if [ "$target" != all ] && [[ ! " ${targets[*]} " =~ " $target " ]]; then
    echo "Cible inconnue : $target (cibles : all ${targets[*]})" >&2
    exit 2
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "Durée incorrecte : $seconds (un nombre de secondes)" >&2
    exit 2
fi

# The project's packages, then the compiler and the fuzzing runtime.
"$root/scripts/setup.sh"
missing=()
for p in clang-14 libclang-rt-14-dev ccache; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installation des paquets manquants : ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${SUDO[@]}" apt-get update -q
    "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    -DSTRIVON_FUZZ=ON -DSTRIVON_BUILD_TESTS=OFF >/dev/null
if [ "$target" = all ]; then
    run=("${targets[@]}")
    cmake --build "$build" --target fuzz_all
else
    run=("$target")
    cmake --build "$build" --target "fuzz_$target"
fi

# The inputs each target starts from.
seed() {
    local t="$1" corpus="$2"
    mkdir -p "$corpus"
    for d in "$root/fuzz/seeds/$t" "$root/fuzz/regressions/$t"; do
        [ -d "$d" ] && cp -n "$d"/* "$corpus"/ 2>/dev/null || true
    done
    local ext=""
    case "$t" in
        txt | private_profile) ext=txt ;;
        kml) ext=kml ;;
        gpx | gpx_expat) ext=gpx ;;
        csv) ext=csv ;;
        fit) ext=fit ;;
        tcx) ext=tcx ;;
    esac
    case "$t" in
        jet_migration) ext=mdb ;;
    esac
    if [ -n "$ext" ]; then
        find "$root/tests/fixtures" -name "*.$ext" -exec cp -n {} "$corpus"/ \;
    fi
}

# Temporary files (the settings and databases some targets write for each
# input) on a memory file system when there is one: syncing them to a disk
# would take most of each run.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR="$(mktemp -d /dev/shm/strivon-fuzz.XXXXXX)"
    export TMPDIR
    trap 'rm -rf "$TMPDIR"' EXIT
fi
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
export QT_LOGGING_RULES="*=false"
summary=()
status=0
for t in "${run[@]}"; do
    corpus="$build/corpus/$t"
    findings="$build/findings/$t"
    log="$build/logs/$t.log"
    seed "$t" "$corpus"
    mkdir -p "$findings" "$(dirname "$log")"
    options=(-rss_limit_mb=2048 -timeout=1 -max_total_time="$seconds" -print_final_stats=1
        -artifact_prefix="$findings/")
    case "$t" in
        kml | gpx | gpx_expat | tcx) options+=(-dict="$root/fuzz/xml.dict") ;;
        # Each run writes files (settings written key by key, a database
        # copied by the helper program): on a busy machine a run may take
        # more than a second without hanging.
        jet_migration | reglages) options+=(-timeout=10) ;;
    esac
    case "$t" in
        elevation_json) options+=(-dict="$root/fuzz/json.dict") ;;
        elevation_xml) options+=(-dict="$root/fuzz/elevation_xml.dict") ;;
    esac
    echo "== fuzz_$t, $seconds s"
    result=ok
    if ! "$build/fuzz/fuzz_$t" "${options[@]}" "$corpus" >"$log" 2>&1; then
        result="ÉCHEC, voir $log et $findings"
        status=1
    fi
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    if [ -z "$execs" ]; then
        execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
    fi
    summary+=("$(printf '%-18s %12s exécutions  %s' "$t" "${execs:-?}" "$result")")
    tail -n 3 "$log"
done

echo
echo "== Résumé ($seconds s par cible)"
printf '%s\n' "${summary[@]}"
exit $status
