#!/usr/bin/env bash
# Builds the window benchmark, generates plans of 10,000 and 50,000 tasks (M, L; the same as scripts/bench.sh),
# runs the program's windows on each on a private display, and prints one table: each figure at each size (the
# median of the runs) beside its goal at M, then where the time of the start and of "All Categories" went. A step
# ends when the program is idle again; the start and "All Categories" are also timed from outside the window
# thread (the screen's pixels and WM_NULL answers).
#
#   scripts/bench-windows.sh [-r runs] [-s|-e] [M] [L]   (default: 3 runs, both sizes; -s: only the start;
#                                                         -e: the start, the root, adding and deleting one task)
#
# Every run is a process of its own, so the start is a real start and the memory that of one run. The plans
# and the raw output stay in build/bench-data.
set -euo pipefail
source "$(dirname "$0")/common.sh"

runs=3
only=()
sizes=()
while [ $# -gt 0 ]; do
    case "$1" in
        -r) runs="$2"; shift 2 ;;
        -s) only=(start); shift ;;
        -e) only=(edits); shift ;;
        S|M|L) sizes+=("$1"); shift ;;
        *) echo "usage: $0 [-r runs] [-s|-e] [S] [M] [L]" >&2; exit 2 ;;
    esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(M L)
declare -A tasks=([S]=1000 [M]=10000 [L]=50000)

qv_bench_windows_setup Windows_bench

data="$QV_BUILD_DIR/bench-data"
# QV_BENCH_EXE runs another build of the benchmark (an older build kept for a comparison on the same load).
exe="${QV_BENCH_EXE:-$QV_BUILD_DIR/bench/Windows_bench.exe}"

for size in "${sizes[@]}"; do
    plan="$data/windows-plan-$size.qrv"
    echo "== $size: ${tasks[$size]} tasks"
    # Output goes to files, never to a pipe: Wine's helper processes may hold a pipe open after the run ends.
    "$QV_ROOT/scripts/wine-exec.sh" "$exe" generate "${tasks[$size]}" "$(qv_winpath "$plan")" >"$data/windows-generate-$size.txt"
    cat "$data/windows-generate-$size.txt"
    for run in $(seq 1 "$runs"); do
        out="$data/windows-run-$size-$run.txt"
        # The benchmark tells the launch command's share of the start from this moment.
        QV_LAUNCH_TIME=$(date +%s.%N) timeout 1800 "$QV_ROOT/scripts/wine-exec-gui.sh" "$exe" run "$(qv_winpath "$plan")" ${only[@]+"${only[@]}"} >"$out" 2>&1 || \
            echo "run $run at $size ended with an error (see $out)"
        grep -v '^[@#]' "$out" || true
    done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$data" "$runs" "${sizes[@]}" <<'EOF'
import statistics, sys
folder, runs, sizes = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
figures, figure_order = {}, []
pieces, piece_order, steps = {}, [], []
for size in sizes:
    for run in range(1, runs + 1):
        try:
            lines = open(f"{folder}/windows-run-{size}-{run}.txt", encoding="utf-8", errors="replace").readlines()
        except OSError:
            continue
        for line in lines:
            parts = line.rstrip("\n").split("\t")
            if parts[0] == "@" and len(parts) == 5:
                _, name, value, goal, unit = parts
                if name not in figures:
                    figures[name] = {"goal": float(goal), "unit": unit}
                    figure_order.append(name)
                figures[name].setdefault(size, []).append(float(value))
            elif parts[0] == "#" and len(parts) == 4:
                _, step, piece, value = parts
                if step not in steps:
                    steps.append(step)
                if piece not in pieces:
                    pieces[piece] = {}
                    piece_order.append(piece)
                pieces[piece].setdefault((step, size), []).append(float(value))

def median(values):
    return statistics.median(values) if values else None

def cell(value):
    if value is None:
        return "-"
    return "%.1f" % value if value < 100 else "%.0f" % value

def show(rows, header):
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    line = lambda r: "  ".join(str(c).ljust(w) if i in (0, len(r) - 1) else str(c).rjust(w)
                               for i, (c, w) in enumerate(zip(r, widths))).rstrip()
    print(line(header))
    print(line(["-" * w for w in widths]))
    for r in rows:
        print(line(r))

rows = []
for name in figure_order:
    f = figures[name]
    values = [median(f.get(size, [])) for size in sizes]
    goal = f["goal"]
    verdict = ""
    if goal > 0 and "M" in sizes and values[sizes.index("M")] is not None:
        verdict = "met at M" if values[sizes.index("M")] < goal else "OVER at M"
    rows.append(["%s (%s)" % (name, f["unit"])] + [cell(v) for v in values]
                + ["under %g" % goal if goal > 0 else "-", verdict])
print()
show(rows, ["figure (median of %d runs)" % runs] + sizes + ["goal at M", ""])

print()
rows = []
main = [step for step in steps if step in ("start", "root")]
for piece in piece_order:
    values = [median(pieces[piece].get((step, size), [])) for step in main for size in sizes]
    if any(v is not None for v in values):
        rows.append([piece] + [cell(v) for v in values])
rows.sort(key=lambda r: r[0] == "total")
show(rows, ["where the time went (ms)"] + ["%s %s" % (step, size) for step in main for size in sizes])

# The other figures: their largest pieces, each at least a tenth of the total; for the batches of 1,000 tasks
# every piece of at least a hundredth.
print()
for step in steps:
    if step in main:
        continue
    for size in sizes:
        total = median(pieces.get("total", {}).get((step, size), []))
        if not total:
            continue
        share = 100 if "1,000" in step else 10
        parts = [(median(pieces[p].get((step, size), [])) or 0, p) for p in piece_order if p != "total"]
        parts = sorted((v, p) for v, p in parts if v >= total / share)[::-1]
        print("%s, %s: %s ms = %s" % (step, size, cell(total), ", ".join("%s %s" % (p, cell(v)) for v, p in parts)))
print("\nMedians of separate runs; the machine may be busy with other work. \"root\" is the click on"
      "\n\"All Categories\" until every row is painted and the program is idle, the other steps are the"
      "\nfigures of their names; a piece's time leaves out the pieces inside it, and \"after the rows were"
      "\npainted\" is the work after the queue was first empty.")
EOF
