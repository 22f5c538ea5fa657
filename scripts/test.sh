#!/usr/bin/env bash
# Installs what is missing (the program's packages and the test tools), checks that the link units
# include no window and that every C++ file is formatted, builds everything and runs every test:
# once in a plain build with warnings as errors, once under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer; then runs the libFuzzer targets of the compilers and of every file
# and reply reader, each for a bounded time.
# Every stage runs even when an earlier one failed; the script ends with one line per stage and
# exits non-zero when any stage failed.
set -uo pipefail
cd "$(dirname "$0")/.."
usage="usage: $0   (no arguments; KASONT_JOBS=N sets the parallel jobs)"
source scripts/common.sh
case "${1:-}" in
    --help|-h) echo "$usage"; exit 0 ;;
esac
[ $# -eq 0 ] || wrong "unknown argument $1"
# KASONT_JOBS limits the parallel builds and tests (every core by default).
source scripts/jobs.sh
scripts/install-deps.sh --tests || exit 1
export QT_QPA_PLATFORM=offscreen
suppressions="$PWD/tests/lsan.supp"

declare -a summary=()
failed=0

# Runs one stage (a shell function) and records its outcome.
stage() {
    local name=$1
    shift
    echo "=== $name"
    local start=$SECONDS
    if "$@"; then
        summary+=("passed  $name ($((SECONDS - start)) s)")
    else
        summary+=("FAILED  $name ($((SECONDS - start)) s)")
        failed=1
    fi
}

include_check() {
    scripts/check-includes.sh
}
# Every C++ file as the checked-in .clang-format lays it out (the distribution's clang-format).
# The files are found without git, which an unpacked archive or a fresh machine may lack; build
# folders and hidden ones hold none of the tree's.
format_check() {
    find . \( -path './build*' -o -path './.*' \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run --Werror --style=file
}
plain_build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKASONT_WERROR=ON -DKASONT_TESTS=ON \
          >/dev/null &&
        cmake --build build -j "$jobs"
}
plain_tests() {
    ctest --test-dir build --no-tests=error -j "$jobs" --output-on-failure --timeout 300
}
sanitizer_build() {
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKASONT_WERROR=ON -DKASONT_SANITIZE=ON \
          -DKASONT_TESTS=ON -DKASONT_BENCH=OFF >/dev/null &&
        cmake --build build-asan -j "$jobs"
}
# The leak check does not track dynamic TLS: the runtime's own tracking of it records
# bogus bounds for a module that Qt's printing loads on Debian 12 (gcc 12, glibc 2.36), and the
# tracer then crashes after the test has passed. Fewer roots can only report more leaks, never hide
# one.
sanitizer_tests() {
    ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
        LSAN_OPTIONS="suppressions=$suppressions" UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --no-tests=error -j "$jobs" --output-on-failure --timeout 600
}
fuzz_build() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKASONT_FUZZ=ON -DKASONT_SANITIZE=ON \
          -DKASONT_WERROR=ON -DKASONT_TESTS=ON -DKASONT_BENCH=OFF -DKASONT_FUZZ_SECONDS=30 \
          >/dev/null &&
        cmake --build build-fuzz -j "$jobs" --target reader_fuzzers
}
fuzz_targets() {
    ctest --test-dir build-fuzz --no-tests=error -R "_fuzz" -j "$jobs" --output-on-failure
}

stage "include check" include_check
stage "format check" format_check
stage "plain build" plain_build
stage "plain tests" plain_tests
stage "sanitizer build" sanitizer_build
stage "sanitizer tests" sanitizer_tests
stage "fuzz build" fuzz_build
stage "fuzz targets" fuzz_targets

echo "=== summary"
printf '%s\n' "${summary[@]}"
exit $failed
