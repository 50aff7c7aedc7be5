#!/bin/sh
# Instruction counts of each bench program under callgrind: one run of the interpreter's
# engine (parse, Run call, release) against the whole lua5.4 process, at a reduced size (instruction counts do not depend on
# the machine's load, so one run of each is enough).
# usage: callgrind.sh <velmor_vbscript_bench> [scale, default 0.1] [program ...]
set -eu
bench=$1
scale=${2:-0.1}
shift $(( $# >= 2 ? 2 : 1 ))
dir=$(cd "$(dirname "$0")" && pwd)
programs=${*:-"collatz floats calls recursion classes arrays strings select host loops
    collatz_top floats_top calls_top recursion_top classes_top arrays_top strings_top select_top host_top loops_top"}

count() { # prints the "Collected" figure of a callgrind run
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null \
        | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

logsum=0
n=0
for program in $programs; do
    size=$("$bench" --only "$program" --vbs-only --runs 1 --scale "$scale" --print-size)
    vbs=$(count --collect-atstart=no '--toggle-collect=*runScript*' \
        "$bench" --only "$program" --vbs-only --runs 1 --scale "$scale")
    lua=$(count lua5.4 "$dir/$program.lua" "$size")
    ratio=$(awk -v a="$vbs" -v b="$lua" 'BEGIN { printf "%.2f", a / b }')
    printf '%-10s n=%-8s vbscript %12s  lua %12s  instruction ratio %s\n' "$program" "$size" "$vbs" "$lua" "$ratio"
    logsum=$(awk -v s="$logsum" -v r="$ratio" 'BEGIN { print s + log(r) }')
    n=$((n + 1))
done
awk -v s="$logsum" -v n="$n" 'BEGIN { printf "geometric mean of %d instruction ratios: %.2f\n", n, exp(s / n) }'
