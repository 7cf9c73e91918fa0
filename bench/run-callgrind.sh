#!/usr/bin/env bash
# Instruction counts of every benchmark case, measured with callgrind: per
# export call, per hit, and each module case beside each of its baselines.
# Counts do not depend on the machine's load, only on the code and the
# compiler. Then the gate: a ratio above its bound in
# bench/instruction_bounds.txt fails the run, naming the case, and so does a
# bounded case that did not run when every case was asked for.
#
#   bash bench/run-callgrind.sh [name-part ...]
#
# Builds the bench preset first (build/bench); BUILD_DIR=folder uses another
# configured Release build instead. REPEAT=n runs each operation n times
# (default 5). Only the cases whose names contain a name-part run, if any are
# given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

if ! command -v valgrind >/dev/null; then
    echo "run-callgrind.sh: valgrind is not installed (apt-get install valgrind)" >&2
    exit 1
fi
if [ -n "${BUILD_DIR:-}" ]; then
    build="$BUILD_DIR"
    cmake --build "$build" --target zq_anm_instr >&2
else
    build="$root/build/bench"
    cmake --preset bench >/dev/null
    cmake --build --preset bench >&2
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg" \
    "$build/bin/zq_anm_instr" --repeat "${REPEAT:-5}" "$@" >"$out/log" 2>"$out/valgrind.log" || {
    cat "$out/log" "$out/valgrind.log" >&2
    exit 1
}

# One dump per case, in the order the cases ran: cg.1, cg.2, ...
bounds="bench/instruction_bounds.txt"
n=1
while [ -f "$out/cg.$n" ]; do
    awk '/^desc: Trigger: Client Request: zq-case / {
             sub(/^desc: Trigger: Client Request: zq-case /, ""); d = $0 }
         /^summary:/ { if (d != "") print d " ir=" $2; d = "" }' "$out/cg.$n"
    n=$((n + 1))
done | awk -v bounds="$bounds" -v every_case="$(( $# == 0 ))" '
    function field(line, key,    parts, i, n) {
        n = split(line, parts, " ")
        for (i = 1; i <= n; ++i) if (index(parts[i], key "=") == 1) return substr(parts[i], length(key) + 2)
        return ""
    }
    BEGIN {
        while ((getline line < bounds) > 0) {
            sub(/#.*/, "", line)
            if (split(line, f, " ") == 0) continue
            bound[f[1] " " f[2]] = f[3]
            bound_order[++bound_count] = f[1] " " f[2]
        }
    }
    {
        name = field($0, "name"); rep = field($0, "repeat"); calls = field($0, "calls")
        hits = field($0, "hits"); base = field($0, "baseline-for"); ir = field($0, "ir")
        per_call[name] = ir / rep / calls
        per_hit[name] = hits > 0 ? ir / rep / hits : -1
        if (base == "-") {
            order[++count] = name
        } else {
            # "baseline/KIND/what": the kind names the baseline in the bounds.
            kind = name; sub(/^baseline\//, "", kind); sub(/\/.*/, "", kind)
            kind_of[name] = kind
            baselines[base] = baselines[base] " " name
        }
    }
    END {
        printf "| Case | Baseline | Ir per call | Baseline Ir per call | Ratio | Bound | Ir per hit |\n"
        printf "|---|---|---:|---:|---:|---:|---:|\n"
        for (i = 1; i <= count; ++i) {
            name = order[i]
            hit = per_hit[name] < 0 ? "" : sprintf("%.1f", per_hit[name])
            if (split(baselines[name], mine, " ") == 0) mine[1] = ""
            for (j = 1; j in mine; ++j) {
                b = mine[j]; key = name " " kind_of[b]; ratio = ""; limit = ""
                if (b != "") ratio = per_call[name] / per_call[b]
                if (key in bound) {
                    limit = bound[key]; seen[key] = 1
                    if (ratio + 0 > limit + 0) failed[++failures] = sprintf("%s costs %.3f times %s, above its bound %s", name, ratio, kind_of[b], limit)
                }
                printf "| %s | %s | %.1f | %s | %s | %s | %s |\n", name, kind_of[b],
                    per_call[name], b == "" ? "" : sprintf("%.1f", per_call[b]),
                    b == "" ? "" : sprintf("%.2f", ratio), limit, hit
            }
            delete mine
        }
        for (i = 1; i <= bound_count; ++i) {
            if (every_case && !(bound_order[i] in seen)) failed[++failures] = bound_order[i] " has a bound but did not run"
        }
        for (i = 1; i <= failures; ++i) printf "run-callgrind.sh: %s (%s)\n", failed[i], bounds > "/dev/stderr"
        exit failures > 0
    }'
