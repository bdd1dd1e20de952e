#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completions of pm48-sim and pm48-log, run as bash-completion runs
# them: the options offered are those the program's --help names, and each
# option's value completes to what it takes.
#   check_completion.sh COMPLETIONS_DIR PROGRAMS_DIR
# A program not built in PROGRAMS_DIR skips only the cases that run it.
set -uo pipefail
COMPLETIONS=$1
PROGRAMS=$2
source /usr/share/bash-completion/bash_completion || exit 1
export PATH=$PROGRAMS:$PATH
failures=0

# What the completion offers for LINE (the cursor at its end), one a line, sorted.
offers() {
    local line=$1
    local -a COMP_WORDS
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    local COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
    local COMPREPLY=()
    local fn
    fn=$(complete -p "${COMP_WORDS[0]}" | sed -E 's/.* -F ([^ ]+) .*/\1/')
    "$fn" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

expect() {  # expect LINE WANTED...: offers exactly the wanted words
    local line=$1
    shift
    local want got
    want=$(printf '%s\n' "$@" | sed '/^$/d' | sort)
    got=$(offers "$line")
    if [[ $got != "$want" ]]; then
        echo "FAIL: '$line' offers [$(echo $got)], not [$(echo $want)]"
        failures=$((failures + 1))
    else
        echo "ok: '$line' offers [$(echo $got)]"
    fi
}

# The long options a program's --help names.
helpOptions() {
    LC_ALL=C "$1" --help | grep -oE '(^|[ [(,])--[a-z][a-z-]*' | sed -E 's/^[ [(,]?//' | sort -u
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch day.csv day.jsonl notes.txt capture.scn sim.log summary.json
mkdir older

for program in pm48-sim pm48-log; do
    source "$COMPLETIONS/$program" || { echo "FAIL: cannot load $COMPLETIONS/$program"; exit 1; }
    if command -v "$program" >/dev/null; then
        mapfile -t options < <(helpOptions "$program")
        expect "$program --" "${options[@]}"
        expect "$program --he" --help
    else
        echo "skip: $program is not built, its options are not checked"
    fi
done

# Values: the simulator's log is any file, numbers have nothing to offer.
expect "pm48-sim --log " capture.scn day.csv day.jsonl notes.txt older sim.log summary.json
expect "pm48-sim --play " capture.scn older
expect "pm48-sim --rate "
expect "pm48-sim --seed 7 --log si" sim.log
# The profiles by name.
expect "pm48-sim --profile " busy discharge supply
expect "pm48-sim --speed 60 --profile d" discharge
# The recorder writes CSV or JSON Lines, captures scenario scripts, its summary JSON.
expect "pm48-log --format " csv jsonl
expect "pm48-log --format j" jsonl
expect "pm48-log -o " day.csv day.jsonl older
expect "pm48-log --every 1 -o d" day.csv day.jsonl
expect "pm48-log --raw " capture.scn older
expect "pm48-log --mqtt-qos " 0 1
expect "pm48-log --mqtt m" mqtt:// mqtts://
expect "pm48-log --metrics "
expect "pm48-log --config " older
expect "pm48-log --summary-json " older summary.json
expect "pm48-log --count "

[[ $failures -eq 0 ]] || { echo "$failures completion case(s) failed"; exit 1; }
