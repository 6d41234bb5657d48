# Shared by run.sh, test.sh and the benchmarks: configure and build, start and stop the display and Wine.
QV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QV_BUILD_DIR="${QV_BUILD_DIR:-$QV_ROOT/build}"
export QV_BUILD_DIR
source "$QV_ROOT/scripts/wine-env.sh" 2>/dev/null

qv_now() { date +%s.%N; }
qv_phase() { awk -v n="$1" -v a="$(qv_now)" -v b="$2" 'BEGIN { printf "phase %-14s %7.1f s\n", n, a - b }'; }

qv_build() {
    if [ ! -f "$QV_BUILD_DIR/build.ninja" ]; then
        cmake -S "$QV_ROOT" -B "$QV_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
              -DCMAKE_TOOLCHAIN_FILE="$QV_ROOT/cmake/mingw-w64.cmake" >/dev/null
    fi
    cmake --build "$QV_BUILD_DIR" "$@"
}

# What a window benchmark needs before its runs: the packages, the Wine prefix (made while the benchmark builds),
# the benchmark's executable, and a display with a Wine server; everything is stopped again at the script's end.
qv_bench_windows_setup() {
    "$QV_ROOT/scripts/setup-packages.sh"
    mkdir -p "$QV_BUILD_DIR"
    "$QV_ROOT/scripts/wine-prefix.sh" &
    local prefix_pid=$!
    qv_build --target "$1" qv_keepalive
    wait $prefix_pid
    trap qv_stop_all EXIT
    qv_start_xvfb
    export QV_TEST_DISPLAY="$QV_DISPLAY"
    qv_start_wine
    mkdir -p "$QV_BUILD_DIR/bench-data"
    echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
}

# The Windows form of a host path (Wine maps drive Z: to the host's root).
qv_winpath() { local p="$1"; echo "Z:${p//\//\\}"; }

# Starts Xvfb on the first free display number and exports QV_DISPLAY.
qv_start_xvfb() {
    local n=$((91 + RANDOM % 400))
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    QV_XVFB_PID=$!
    for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.05
    done
    export QV_DISPLAY=":$n"
}

# A persistent Wine server and one process that owns the desktop, all with their output on /dev/null, so
# that test processes start fast and nothing keeps ctest's pipes open.
qv_start_wine() {
    wineserver -p >/dev/null 2>&1 </dev/null
    local ready="$QV_BUILD_DIR/keepalive.ready"
    rm -f "$ready"
    DISPLAY="$QV_DISPLAY" wine "$QV_BUILD_DIR/tests/qv_keepalive.exe" "$(qv_winpath "$ready")" \
        >/dev/null 2>&1 </dev/null &
    QV_KEEPALIVE_PID=$!
    for _ in $(seq 1 600); do
        [ -e "$ready" ] && break
        sleep 0.1
    done
    [ -e "$ready" ] || echo "warning: the Wine keep-alive process did not report ready" >&2
}

qv_stop_all() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
    [ -n "${QV_KEEPALIVE_PID:-}" ] && kill "$QV_KEEPALIVE_PID" >/dev/null 2>&1 || true
    [ -n "${QV_XVFB_PID:-}" ] && kill "$QV_XVFB_PID" >/dev/null 2>&1 || true
    wait >/dev/null 2>&1 || true
}
