#!/usr/bin/env bash
# The scripts of the tree ($1) as a newcomer meets them: a wrong argument is named with the usage
# before anything is installed or built; a user who may not use sudo is told so before any word of
# installing; a display that does not answer is told before the build. The package tools, sudo,
# id and CMake are stand-ins that note each call, so nothing is installed or built.
set -uo pipefail
tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $1" >&2
    failures=$((failures + 1))
}

# Stand-ins: each notes its name and arguments in $work/calls. dpkg-query says what
# $work/installed says (nothing, at first); id tells of an ordinary user; sudo refuses him;
# cmake fails.
mkdir -p "$work/bin"
stand_in() {
    printf '#!/usr/bin/env bash\necho "%s $*" >>"%s/calls"\n%s\n' "$1" "$work" "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
stand_in dpkg-query "[ -f \"$work/installed\" ] && printf 'install ok installed' || exit 1"
stand_in apt-get "exit 1"
stand_in cmake "exit 1"
stand_in id 'case "$1" in -u) echo 1000 ;; -un) echo newcomer ;; *) echo newcomer ;; esac'
stand_in sudo 'echo "Sorry, user newcomer may not run sudo on this host." >&2; exit 1'
export PATH="$work/bin:$PATH"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"

# Runs a command of the tree; its exit code in `status`, its standard output and error in `out`
# and `err`.
run() {
    : >"$work/calls"
    (cd "$tree" && "$@") >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}
expect_nothing_called() {
    [ ! -s "$work/calls" ] || fail "$1: called $(tr '\n' ';' <"$work/calls")"
}

for script in test bench run; do
    run scripts/$script.sh --foo
    [ "$status" -eq 2 ] || fail "$script.sh --foo exits $status, not 2"
    [[ "$err" == "scripts/$script.sh: unknown argument --foo"$'\n'"usage: scripts/$script.sh"* ]] ||
        fail "$script.sh --foo says: $err"
    expect_nothing_called "$script.sh --foo"
done
run scripts/bench.sh datatable routs
[ "$status" -eq 2 ] && [[ "$err" == "scripts/bench.sh: unknown argument routs"$'\n'* ]] ||
    fail "bench.sh datatable routs: $status, $err"
expect_nothing_called "bench.sh datatable routs"

run scripts/install-deps.sh
[ "$status" -eq 1 ] || fail "install-deps.sh without sudo's leave exits $status, not 1"
[[ "$err" == *"installing them needs root"* ]] || fail "install-deps.sh without sudo's leave: $err"
[[ "$out$err" != *"Installing the missing packages"* ]] ||
    fail "install-deps.sh announces installing to a user who may not use sudo: $out"
grep -q '^apt-get' "$work/calls" && fail "install-deps.sh ran apt-get without sudo's leave"

# Every package there; a display whose server does not answer (nothing listens on its port).
touch "$work/installed"
run env DISPLAY=localhost:4711 QT_QPA_PLATFORM= WAYLAND_DISPLAY= scripts/run.sh
[ "$status" -eq 1 ] || fail "run.sh on a display that does not answer exits $status, not 1"
[[ "$err" == "scripts/run.sh: no X server answers on the display localhost:4711"* ]] ||
    fail "run.sh on a display that does not answer says: $err"
grep -q '^cmake' "$work/calls" && fail "run.sh built for a display that does not answer"

[ "$failures" -eq 0 ] && echo "every case passed"
exit $((failures > 0))
