#!/usr/bin/env bash
# Builds the people benchmark, generates plans of 10,000, 20,000 and 50,000 persons (all in one group, and in
# groups of a dozen), and runs on each: the store's reading of the people alone, the program's start until the
# people are shown and it answers (with the longest stretch without an answer), a hand-over of the same plan,
# the pane's refills, Exit with the plan open, and Exit chosen half a second after the window exists while the
# plan opens. Prints one table of the figures.
#
#   scripts/bench-people.sh [-o] [-s] [10000 ...]   (-o: only in one group; -s: only the start and Exit while
#                                                    opening; default sizes: 10000 20000 50000)
#
# Every run is a process of its own. The plans and the raw output stay in build/bench-data.
set -euo pipefail
source "$(dirname "$0")/common.sh"

layouts=(0 12)
startOnly=0
sizes=()
while [ $# -gt 0 ]; do
    case "$1" in
        -o) layouts=(0); shift ;;
        -s) startOnly=1; shift ;;
        [0-9]*) sizes+=("$1"); shift ;;
        *) echo "usage: $0 [-o] [-s] [persons ...]" >&2; exit 2 ;;
    esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 20000 50000)

qv_bench_windows_setup People_bench

data="$QV_BUILD_DIR/bench-data"
# QV_BENCH_EXE runs another build of the benchmark (an older build kept for a comparison on the same load).
exe="${QV_BENCH_EXE:-$QV_BUILD_DIR/bench/People_bench.exe}"

results="$data/people-results.txt"
: >"$results"
for size in "${sizes[@]}"; do
    for per in "${layouts[@]}"; do
        name="$size persons, $([ "$per" = 0 ] && echo "one group" || echo "groups of $per")"
        plan="$data/people-$size-$per.qrv"
        echo "== $name"
        # Output goes to files, never to a pipe: Wine's helper processes may hold a pipe open after the run ends.
        "$QV_ROOT/scripts/wine-exec.sh" "$exe" generate "$size" "$per" "$(qv_winpath "$plan")" >"$data/people-generate.txt"
        cat "$data/people-generate.txt"
        steps=(store run "exit 500")
        [ "$startOnly" = 1 ] && steps=("exit 500")
        for step in "${steps[@]}"; do
            read -r -a words <<<"$step"
            out="$data/people-$size-$per-${words[0]}.txt"
            timeout 3600 "$QV_ROOT/scripts/wine-exec-gui.sh" "$exe" "${words[0]}" "$(qv_winpath "$plan")" \
                "${words[@]:1}" >"$out" 2>&1 || echo "$step on $name ended with an error (see $out)"
            grep -v '^@' "$out" || true
            grep '^@' "$out" | sed "s/^@/$name/" >>"$results" || true
        done
    done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" <<'EOF'
import sys
rows, columns, figures = {}, [], []
for line in open(sys.argv[1], encoding="utf-8"):
    parts = line.rstrip("\n").split("\t")
    if len(parts) != 4:
        continue
    plan, figure, value, unit = parts
    if plan not in columns:
        columns.append(plan)
    if figure not in rows:
        rows[figure] = {}
        figures.append((figure, unit))
    rows[figure][plan] = float(value)
header = ["figure"] + columns
table = [[f"{f} ({u})"] + [("%.0f" % rows[f][c]) if c in rows[f] else "-" for c in columns] for f, u in figures]
widths = [max(len(r[i]) for r in [header] + table) for i in range(len(header))]
print()
for r in [header, ["-" * w for w in widths]] + table:
    print("  ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))))
EOF
