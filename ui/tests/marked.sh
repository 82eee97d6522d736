# shellcheck shell=bash disable=SC2154 # mark is the caller's
# Sourced by the real-window tests: the processes a test started, told from
# every other process on the machine by a mark in their environment, which
# every process the program starts inherits, even one that detaches itself.
# Set mark (NAME=value, unique to the run) before calling.

# Prints "pid command line" for each live process that carries the mark.
marked_processes() {
    local dir pid command
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        grep -qzxF "$mark" "$dir/environ" 2>/dev/null || continue
        command=$(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null) || command=""
        echo "$pid ${command% }"
    done
}
