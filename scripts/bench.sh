#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark (or the groups and routes named).
# Prints one line per goal, the figure beside the goal, and exits non-zero when a goal is missed.
# Takes a few minutes: the routes run in real time against kaso-sim on a line paced to 38400 bps.
set -euo pipefail
cd "$(dirname "$0")/.."
# The groups and the single routes, as kaso-bench names them (bench/Main.cpp, bench/RouteBench.cpp).
groups=(routes idle redraw spectrum compiler startup)
routes=(plain terminal status parameters lock logging sweep datatable datatable1200
        datatable-turnaround datatable-es alarm download download1200 download-turnaround)
usage="usage: $0 [GROUP|ROUTE...]
  groups: ${groups[*]}
  routes: ${routes[*]}"
source scripts/common.sh
for argument in "$@"; do
    case "$argument" in
        --help|-h) echo "$usage"; exit 0 ;;
    esac
    [[ " ${groups[*]} ${routes[*]} " == *" $argument "* ]] || wrong "unknown argument $argument"
done
# KASONT_JOBS limits the parallel builds (every core by default).
source scripts/jobs.sh
# FFTW 3 is the spectrum benchmark's reference, which only the benchmarks link (found by
# pkg-config).
scripts/install-deps.sh libfftw3-dev
# The figures are the program's as scripts/run.sh builds it: the same build folder and type. The
# build says nothing unless it fails.
log=build/bench-build.log
[ -x build/bin/kaso-bench ] || echo "Building the benchmarks in build/ (the first time takes minutes; log: $log)"
quiet_build "$log" -DKASONT_BENCH=ON -- kaso-bench kaso-sim kasont
exec build/bin/kaso-bench "$@"
