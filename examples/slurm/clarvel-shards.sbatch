#!/bin/bash
# One shard of a Clarvel batch as one task of a Slurm array job: task K runs the jobs of
# shard K of SHARDS and writes their raw results to OUTPUT/clarvel/part-K.json, which
# merge.sbatch combines. submit.sh submits it with its parameters in the environment:
#   CLARVEL_SHAPE, CLARVEL_BIAS, CLARVEL_TURNOVER, CLARVEL_MAX_PERIODS  the settings
#   JOBS, SEED, SHARDS, OUTPUT, CLARVEL_CLI                             see submit.sh
# By hand: export them, then sbatch --array=1-SHARDS clarvel-shards.sbatch
#SBATCH --job-name=clarvel-shard
#SBATCH --cpus-per-task=1
# A shard needs about 0.5 KB a job of its own (docs/cluster.md: Memory).
#SBATCH --mem=1G
#SBATCH --time=04:00:00
set -euo pipefail

for name in CLARVEL_SHAPE CLARVEL_BIAS CLARVEL_TURNOVER CLARVEL_MAX_PERIODS JOBS SEED SHARDS \
  OUTPUT; do
  if [ -z "${!name:-}" ]; then
    echo "clarvel-shards.sbatch: $name is not set; submit with submit.sh, which sets it" >&2
    exit 2
  fi
done
shard=${SLURM_ARRAY_TASK_ID:?run as an array job: sbatch --array=1-SHARDS}

# The values are passed as data, each one option's value, never read as shell code.
exec "${CLARVEL_CLI:-clarvel-cli}" --shape="$CLARVEL_SHAPE" --bias="$CLARVEL_BIAS" \
  --turnover="$CLARVEL_TURNOVER" --max-periods="$CLARVEL_MAX_PERIODS" --jobs="$JOBS" \
  --seed="$SEED" --shard="$shard/$SHARDS" --threads="${SLURM_CPUS_PER_TASK:-1}" \
  --output="$OUTPUT/clarvel/part-$shard.json"
