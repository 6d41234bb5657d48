#!/usr/bin/env bash
# Builds the store benchmark, generates plans of 1,000, 10,000 and 50,000 tasks (S, M, L), times every store
# operation on each under Wine and xmllint's native parse of the same file, and prints one table: operation, the
# median at each size in milliseconds, the growth from M to L, and what misses its goal.
#
#   scripts/bench.sh [-r repetitions] [-o text] [S] [M] [L]
#
# (default: 5 repetitions, all three sizes, every operation; -o times only the operations whose name contains
# the text, and leaves out the native parse).
#
# The plans and the raw output stay in build/bench-data.
set -euo pipefail
source "$(dirname "$0")/common.sh"

reps=5
only=""
sizes=()
while [ $# -gt 0 ]; do
    case "$1" in
        -r) reps="$2"; shift 2 ;;
        -o) only="$2"; shift 2 ;;
        S|M|L) sizes+=("$1"); shift ;;
        *) echo "usage: $0 [-r repetitions] [-o text] [S] [M] [L]" >&2; exit 2 ;;
    esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(S M L)
declare -A tasks=([S]=1000 [M]=10000 [L]=50000)

"$QV_ROOT/scripts/setup-packages.sh"
mkdir -p "$QV_BUILD_DIR"
"$QV_ROOT/scripts/wine-prefix.sh" &
prefix_pid=$!
qv_build --target Store_bench
wait $prefix_pid
trap qv_stop_all EXIT
wineserver -p >/dev/null 2>&1 </dev/null

data="$QV_BUILD_DIR/bench-data"
mkdir -p "$data"
exe="$QV_BUILD_DIR/bench/Store_bench.exe"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

for size in "${sizes[@]}"; do
    plan="$data/plan-$size.qrv"
    out="$data/run-$size.txt"
    echo "== $size: ${tasks[$size]} tasks"
    # Output goes to files, never to a pipe: Wine's helper processes may hold a pipe open after the run ends.
    "$QV_ROOT/scripts/wine-exec.sh" "$exe" generate "${tasks[$size]}" "$(qv_winpath "$plan")" >"$data/generate-$size.txt"
    cat "$data/generate-$size.txt"
    : >"$out"
    # The native floor for open: libxml2 parsing the same file, timed the same way (median of the runs).
    [ -n "$only" ] || python3 - "$plan" "$reps" >"$out" <<'EOF'
import statistics, subprocess, sys, time
path, reps = sys.argv[1], int(sys.argv[2])
samples = []
for _ in range(reps):
    start = time.perf_counter()
    result = subprocess.run(["xmllint", "--noout", path])
    samples.append(time.perf_counter() - start)
    if result.returncode != 0:
        sys.exit("xmllint does not accept " + path)
print("@\txmllint --noout (native)\tdocument\t%.4f\t0" % (statistics.median(samples) * 1000))
EOF
    "$QV_ROOT/scripts/wine-exec.sh" "$exe" run "$(qv_winpath "$plan")" "$reps" "$only" >>"$out"
    grep -v '^@' "$out" || true
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$data" "${sizes[@]}" <<'EOF'
import sys
folder, sizes = sys.argv[1], sys.argv[2:]
rows, order = {}, []
for size in sizes:
    for line in open(f"{folder}/run-{size}.txt", encoding="utf-8", errors="replace"):
        if not line.startswith("@\t"):
            continue
        _, name, scope, value, goal = line.rstrip("\n").split("\t")
        if name not in rows:
            rows[name] = {"scope": scope, "goal": float(goal)}
            order.append(name)
        rows[name][size] = float(value)
# Open against the native parse of the same file.
if "open (load + counter reset)" in rows and "xmllint --noout (native)" in rows:
    ratio = {"scope": "ratio", "goal": 3.0}
    for size in sizes:
        native = rows["xmllint --noout (native)"].get(size)
        if native:
            ratio[size] = rows["open (load + counter reset)"][size] / native
    rows["open / xmllint (ratio)"] = ratio
    order.insert(order.index("xmllint --noout (native)") + 1, "open / xmllint (ratio)")

def cell(value):
    if value is None:
        return "-"
    return "%.3f" % value if value < 1 else "%.2f" % value if value < 100 else "%.0f" % value

# Growth from M to L: work on the whole plan at most linear, one record's at most 1.5x. One day's work is held to
# 1.5x for each plan entry it changes (the row after its count), as a day of L holds five times the entries.
growth_limit = {"document": 5.5, "record": 1.5, "same day": 1.5}
goal_text = {"document": "<= 5.5x", "record": "<= 1.5x", "day": "<= 1.5x an entry", "count": "(the day's)",
             "same day": "<= 1.5x"}
header = ["operation (ms)"] + sizes + ["M to L", "goal M to L", "short of the goals"]
table = []
for name in order:
    row = rows[name]
    growth = row["L"] / row["M"] if "M" in row and "L" in row and row["M"] > 0 else None
    notes = []
    if row["goal"] and "M" in row and row["M"] > row["goal"]:
        notes.append("M over %g" % row["goal"])
    native = name == "xmllint --noout (native)"
    limit = None if native else growth_limit.get(row["scope"])
    if limit and growth is not None and growth > limit:
        notes.append("growth over %gx" % limit)
    goal = "" if native else goal_text.get(row["scope"], "")
    table.append([name] + [cell(row.get(size)) for size in sizes]
                 + ["%.2fx" % growth if growth is not None else "-", goal, ", ".join(notes)])
widths = [max(len(str(r[i])) for r in [header] + table) for i in range(len(header))]
def show(r):
    return "  ".join(str(c).ljust(w) if i in (0, len(r) - 2, len(r) - 1) else str(c).rjust(w)
                     for i, (c, w) in enumerate(zip(r, widths))).rstrip()
print()
print(show(header))
print(show(["-" * w for w in widths]))
for r in table:
    print(show(r))
# The headline for one day's work: the same operation on a day of the same size in every plan.
same = [name for name in order if rows[name]["scope"] == "same day"]
if same and "M" in sizes and "L" in sizes:
    print("\nOne day's work on a day of the same size at M and L (40 unfinished entries; 10 rules falling on it):")
    head = ["operation (ms)", "M", "L", "L / M", "goal"]
    lines = []
    for name in same:
        row = rows[name]
        if "M" in row and "L" in row and row["M"] > 0:
            lines.append([name, cell(row["M"]), cell(row["L"]), "%.2fx" % (row["L"] / row["M"]), "<= 1.5x"])
    w = [max(len(r[i]) for r in [head] + lines) for i in range(len(head))]
    for r in [head] + lines:
        print("  ".join(c.ljust(w[i]) if i in (0, 4) else c.rjust(w[i]) for i, c in enumerate(r)).rstrip())
print("\nMedians of repeated runs; the machine may be busy with other work, so compare the growth rather than the"
      "\nlast digit. Goals at M: one record under 1 ms, open under 1 s and within 3x of xmllint, save under 0.5 s;"
      "\nfrom M to L whole-document work grows at most 5.5x, one record's work at most 1.5x, and one day's work"
      "\n(schedule, carry over, a day's recurrences) at most 1.5x on a day of the same size (the \"same-size day\""
      "\nrows); on a day of the generated plans, which at L holds five times the entries of a day of M, it is shown"
      "\nper plan entry it changes, and the count rows show how many more each operation changes.")
EOF
