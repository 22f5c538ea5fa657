# Sourced by the scripts: what they share.

# Says what is wrong with the arguments ($1), then the usage (`usage`, set by the script), and ends
# the script, before it installs or builds anything.
wrong() {
    echo "$0: $1" >&2
    echo "$usage" >&2
    exit 2
}

# Builds the targets given after "--" in build/ (RelWithDebInfo, with the CMake options given
# before "--"), `jobs` at a time, saying nothing unless it fails: its output goes to the log $1,
# which is shown when the build fails, and the script then ends.
quiet_build() {
    local log=$1
    shift
    local options=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    mkdir -p build
    if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" &&
        cmake --build build -j "$jobs" --target "$@"; } >"$log" 2>&1; then
        cat "$log" >&2
        echo "$0: the build failed (its output above is kept in $log)" >&2
        exit 1
    fi
}
