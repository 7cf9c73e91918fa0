#!/usr/bin/env bash
# Instruction counts of every benchmark case, measured with callgrind: per
# operation, per export call, per hit, and each module case beside its
# baseline. Counts do not depend on the machine's load, only on the code and
# the compiler.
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
n=1
while [ -f "$out/cg.$n" ]; do
    awk '/^desc: Trigger: Client Request: zq-case / {
             sub(/^desc: Trigger: Client Request: zq-case /, ""); d = $0 }
         /^summary:/ { if (d != "") print d " ir=" $2; d = "" }' "$out/cg.$n"
    n=$((n + 1))
done | awk '
    function field(line, key,    parts, i) {
        n = split(line, parts, " ")
        for (i = 1; i <= n; ++i) if (index(parts[i], key "=") == 1) return substr(parts[i], length(key) + 2)
        return ""
    }
    {
        name = field($0, "name"); rep = field($0, "repeat"); calls = field($0, "calls")
        hits = field($0, "hits"); base = field($0, "baseline-for"); ir = field($0, "ir")
        order[++count] = name
        per_op[name] = ir / rep
        per_call[name] = ir / rep / calls
        per_hit[name] = hits > 0 ? ir / rep / hits : -1
        if (base != "-") { baseline_of[base] = name; is_baseline[name] = 1 }
    }
    END {
        printf "| Case | Ir per operation | Ir per call | Ir per hit | Ratio to baseline |\n"
        printf "|---|---:|---:|---:|---:|\n"
        for (i = 1; i <= count; ++i) {
            name = order[i]
            hit = per_hit[name] < 0 ? "" : sprintf("%.1f", per_hit[name])
            ratio = ""
            if (name in baseline_of) ratio = sprintf("%.2f", per_call[name] / per_call[baseline_of[name]])
            printf "| %s | %.0f | %.1f | %s | %s |\n", name, per_op[name], per_call[name], hit, ratio
        }
    }'
grep -h "cannot run" "$out/log" >&2 || true
