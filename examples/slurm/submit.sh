#!/bin/bash
# Runs a batch of Clarvel or Tamsel2 jobs on a Slurm cluster: an array job of shards, one
# task per shard (clarvel-shards.sbatch or tamsel-shards.sbatch beside this script), and a
# merge job (merge.sbatch) that runs once every shard has succeeded.
#
#   bash submit.sh clarvel        all shards of the Clarvel batch, then the merge
#   bash submit.sh tamsel         the same for Tamsel2
#   bash submit.sh clarvel 3 7    shards 3 and 7 again (after they failed), then the merge
#
# Everything lands in OUTPUT/clarvel/ (or OUTPUT/tamsel/): part-K.json from shard K, then
# clarvel.csv and clarvel.json from the merge, byte for byte what one unsharded run of the
# same settings and seed writes; the jobs' logs in logs/. OUTPUT must be a folder that the
# compute nodes share, and the tools must be installed there (the package puts them on PATH).
#
# If a shard fails or is cancelled, the merge job is cancelled with it: submit the shards
# that have no part file again, as above. Running a shard again writes the same bytes.
#
# Edit the parameters below, or give any of them in the environment, e.g.
#   SEED=7 SHARDS=50 bash submit.sh clarvel
set -euo pipefail

# ---- Parameters ---------------------------------------------------------------------
# Clarvel's settings, as clarvel-cli's options take them; a comma-separated list runs
# every value (the grid is every combination).
CLARVEL_SHAPE=${CLARVEL_SHAPE:-pyramid,rectangle}
CLARVEL_BIAS=${CLARVEL_BIAS:-1%,5%}
CLARVEL_TURNOVER=${CLARVEL_TURNOVER:-0.05,0.1,0.15,0.2}
CLARVEL_MAX_PERIODS=${CLARVEL_MAX_PERIODS:-100000}
# Tamsel2's settings, as tamsel-cli's options take them.
TAMSEL_RATE=${TAMSEL_RATE:-5%,10%,20%,40%}
TAMSEL_DIST=${TAMSEL_DIST:-bell,skew,bimodal}
TAMSEL_RUNS=${TAMSEL_RUNS:-1000}
# Jobs per combination (all shards together), the seed that makes the batch repeatable,
# the number of shards (array tasks) and the folder of the results.
JOBS=${JOBS:-1000}
SEED=${SEED:-42}
SHARDS=${SHARDS:-20}
OUTPUT=${OUTPUT:-$HOME/clarvel-tamsel-batch}
# The programs, as the compute nodes find them.
CLARVEL_CLI=${CLARVEL_CLI:-clarvel-cli}
TAMSEL_CLI=${TAMSEL_CLI:-tamsel-cli}
# ---------------------------------------------------------------------------------------

fail() {
  echo "submit.sh: $*" >&2
  exit 2
}

[ $# -ge 1 ] || fail "usage: bash submit.sh clarvel|tamsel [SHARD...]"
tool=$1
shift
case $tool in
  clarvel | tamsel) ;;
  *) fail "'$tool' is not a tool; allowed: clarvel or tamsel" ;;
esac
[[ $SHARDS =~ ^[1-9][0-9]*$ ]] || fail "SHARDS: '$SHARDS' is not a whole number from 1"

# The array's tasks: every shard, or the shards named.
tasks=1-$SHARDS
if [ $# -gt 0 ]; then
  tasks=
  for shard in "$@"; do
    if ! [[ $shard =~ ^[1-9][0-9]*$ ]] || [ "$shard" -gt "$SHARDS" ]; then
      fail "shard '$shard' is not one of 1 to $SHARDS"
    fi
    tasks=${tasks:+$tasks,}$shard
  done
fi

here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$OUTPUT/$tool/logs"
OUTPUT=$(cd "$OUTPUT" && pwd) # the jobs may start in another folder
export CLARVEL_SHAPE CLARVEL_BIAS CLARVEL_TURNOVER CLARVEL_MAX_PERIODS TAMSEL_RATE TAMSEL_DIST \
  TAMSEL_RUNS JOBS SEED SHARDS OUTPUT CLARVEL_CLI TAMSEL_CLI
export TOOL=$tool

# --parsable prints the job's id (and ";cluster" on a federation).
shards=$(sbatch --parsable --export=ALL --array="$tasks" \
  --output="$OUTPUT/$tool/logs/shard-%a.out" "$here/$tool-shards.sbatch")
shards=${shards%%;*}
merge=$(sbatch --parsable --export=ALL --dependency="afterok:$shards" --kill-on-invalid-dep=yes \
  --output="$OUTPUT/$tool/logs/merge-%j.out" "$here/merge.sbatch")
merge=${merge%%;*}
echo "$tool: shards $tasks of $SHARDS submitted as job $shards"
echo "$tool: merge submitted as job $merge, to run once they have all succeeded"
