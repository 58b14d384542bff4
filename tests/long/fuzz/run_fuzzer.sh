#!/usr/bin/env bash
# Runs a libFuzzer binary for a fixed number of inputs from a copy of the seed
# corpus (libFuzzer adds what it finds to its first corpus folder, and the
# repository's copy stays as it is). Any crash, sanitizer report or mismatch
# fails the run; the last lines name the inputs run.
#   run_fuzzer.sh <fuzzer> <seed corpus> <work dir> <runs> <seed>
set -euo pipefail
fuzzer=$1 corpus=$2 work=$3 runs=$4 seed=$5
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$corpus"/* "$work/corpus/"
"$fuzzer" -runs="$runs" -seed="$seed" -max_len=64 -max_total_time=240 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus" 2>"$work/log" || {
  tail -n 40 "$work/log"
  exit 1
}
grep -E '^(Done|stat::number_of_executed_units)' "$work/log"
echo "fuzz seed $seed, corpus now $(ls "$work/corpus" | wc -l) files"
