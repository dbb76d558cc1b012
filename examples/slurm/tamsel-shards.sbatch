#!/bin/bash
# One shard of a Tamsel2 batch as one task of a Slurm array job: task K runs the jobs of
# shard K of SHARDS and writes their raw results to OUTPUT/tamsel/part-K.json, which
# merge.sbatch combines. submit.sh submits it with its parameters in the environment:
#   TAMSEL_RATE, TAMSEL_DIST, TAMSEL_RUNS  the settings
#   JOBS, SEED, SHARDS, OUTPUT, TAMSEL_CLI see submit.sh
# By hand: export them, then sbatch --array=1-SHARDS tamsel-shards.sbatch
#SBATCH --job-name=tamsel-shard
#SBATCH --cpus-per-task=1
# A shard needs about 1 KB a job of its own (docs/cluster.md: Memory).
#SBATCH --mem=1G
#SBATCH --time=04:00:00
set -euo pipefail

for name in TAMSEL_RATE TAMSEL_DIST TAMSEL_RUNS JOBS SEED SHARDS OUTPUT; do
  if [ -z "${!name:-}" ]; then
    echo "tamsel-shards.sbatch: $name is not set; submit with submit.sh, which sets it" >&2
    exit 2
  fi
done
shard=${SLURM_ARRAY_TASK_ID:?run as an array job: sbatch --array=1-SHARDS}

# The values are passed as data, each one option's value, never read as shell code.
exec "${TAMSEL_CLI:-tamsel-cli}" --rate="$TAMSEL_RATE" --dist="$TAMSEL_DIST" \
  --runs="$TAMSEL_RUNS" --jobs="$JOBS" --seed="$SEED" --shard="$shard/$SHARDS" \
  --threads="${SLURM_CPUS_PER_TASK:-1}" --output="$OUTPUT/tamsel/part-$shard.json"
