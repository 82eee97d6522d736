# shellcheck shell=bash
# What the Wayland tests of the programs share (labrun.sh, plainwindow.sh):
# running on a headless mutter of their own, the typer, and a work folder
# that goes with the launched program at the end. Sourced after `here` (the
# script's folder) is set; bash.
. "$here/../lib/checks.sh"

python=/usr/bin/python3
typer="$here/../../tools/mutter-keys.py"

# split_at_dashes WORD... -- WORD...: the arrays `before` and `after` hold
# the words before the first "--" and after it.
split_at_dashes() {
    before=()
    while [[ $1 != -- ]]; do
        before+=("$1")
        shift
    done
    shift
    after=("$@")
}

# on_mutter OPTION... -- ARGUMENT...: unless the script runs on mutter
# already, runs it again with its ARGUMENTs under tools/with-mutter.sh with
# those OPTIONs.
on_mutter() {
    [[ -z ${MUTTER_PID:-} ]] || return 0
    split_at_dashes "$@"
    exec sh "$here/../../tools/with-mutter.sh" "${before[@]}" -- bash "$0" "${after[@]}"
}

# start_session [SIGNAL]: on mutter, `socket` names its Wayland socket and
# `work` a folder of the script's own; at the end the launched program
# (`app_pid`, when set) is ended with SIGNAL (TERM unless named) and the
# folder removed.
start_session() {
    socket="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    work=$(mktemp -d)
    app_pid=""
    app_signal=${1:-TERM}
    trap end_session EXIT
}
end_session() {
    if [[ -n $app_pid ]]; then
        kill -s "$app_signal" "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
