#!/bin/bash
# The merge of a batch's shards: every part file in OUTPUT/TOOL/ (TOOL is clarvel or tamsel)
# combined into TOOL.csv and TOOL.json there, exactly what the unsharded run writes. The
# tool refuses, naming the file or the shard, a missing or repeated shard or a part file of
# another batch (naming the field that differs: seed, jobs, a setting or the period limit),
# and then writes nothing.
# submit.sh submits it to run after the shards (--dependency=afterok) with TOOL, OUTPUT,
# CLARVEL_CLI and TAMSEL_CLI in the environment.
#SBATCH --job-name=merge
#SBATCH --cpus-per-task=1
# A merge needs up to 0.25 KB (Clarvel) or 1 KB (Tamsel2) a job of the batch
# (docs/cluster.md: Memory).
#SBATCH --mem=2G
#SBATCH --time=01:00:00
set -euo pipefail

case ${TOOL:-} in
  clarvel) cli=${CLARVEL_CLI:-clarvel-cli} ;;
  tamsel) cli=${TAMSEL_CLI:-tamsel-cli} ;;
  *)
    echo "merge.sbatch: TOOL is '${TOOL:-}'; allowed: clarvel or tamsel (submit.sh sets it)" >&2
    exit 2
    ;;
esac
folder=${OUTPUT:?OUTPUT is not set; submit with submit.sh, which sets it}/$TOOL

shopt -s nullglob
parts=("$folder"/part-*.json)
"$cli" merge --format=csv --output="$folder/$TOOL.csv" -- "${parts[@]}"
"$cli" merge --format=json --output="$folder/$TOOL.json" -- "${parts[@]}"
