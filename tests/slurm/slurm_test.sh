#!/usr/bin/env bash
# The Slurm job scripts of examples/slurm/ on a real one-node Slurm cluster, started here in
# a folder of the test's own: munged on a socket of its own, slurmctld and slurmd on free
# loopback ports with their state, spool and logs in the folder.
#   1. Both tools' batches, submitted with submit.sh on a small grid, sharded and merged by
#      Slurm: the merged CSV and JSON are byte for byte the unsharded run's.
#   2. A second Clarvel batch with one shard cancelled before it starts: the merge job never
#      runs, merging the shards present refuses naming the missing one, and submitting that
#      shard again (with one that had succeeded, which writes the same bytes again) gives
#      the unsharded run's result.
#   3. The shards Slurm wrote, merged in any order from two folders, and refused when one is
#      repeated or from another batch, naming the field that differs (seed, jobs, a setting,
#      the period limit).
# Every daemon started here is stopped by its process id, and the folder removed, also when
# a step fails. Slurm's daemons run as root: as any other user the test is skipped.
#   slurm_test.sh CLARVEL_CLI TAMSEL_CLI EXAMPLES_DIR
set -euo pipefail
PATH=$PATH:/usr/sbin:/sbin # the daemons, for a caller whose PATH lacks them
clarvel=$(realpath "$1") tamsel=$(realpath "$2") examples=$(realpath "$3")
readonly skipped=77 # CTest's SKIP_RETURN_CODE for this test

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: Slurm's daemons (slurmctld, slurmd) and munged's key need root; run as root (CI does)"
  exit $skipped
fi
for program in munged mungekey slurmctld slurmd sbatch scontrol scancel squeue sinfo setpriv; do
  command -v "$program" >/dev/null ||
    { echo "FAIL: $program is not installed; ./dev test installs slurmctld, slurmd, slurm-client and munge" >&2; exit 1; }
done

started=$SECONDS
dir=$(mktemp -d /tmp/ct-slurm-test.XXXXXX)
chmod 755 "$dir" # munged and the jobs look into it
daemons=()       # "name pid" of every daemon started here
export SLURM_CONF=$dir/slurm.conf

log_tails() {
  for file in "$dir"/log/* "$dir"/*/*/logs/*.out; do
    [ -s "$file" ] && { echo "--- $file" >&2; tail -n 15 "$file" >&2; }
  done
  return 0
}

# Stops what was started, newest first: the jobs still queued, then each daemon by its pid,
# awaited; a daemon that has not ended after 30 s is killed.
cleanup() {
  local status=$?
  trap - EXIT
  [ $status -eq 0 ] || log_tails
  if [ -f "$SLURM_CONF" ]; then
    scancel --quiet --user=root 2>/dev/null || true
    local deadline=$((SECONDS + 30))
    while [ -n "$(squeue --noheader 2>/dev/null)" ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
  fi
  local i name pid
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    read -r name pid <<<"${daemons[i]}"
    kill -TERM "$pid" 2>/dev/null || continue
    local deadline=$((SECONDS + 30))
    while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      echo "$name ($pid) did not end on SIGTERM; killed" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$dir"
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# await SECONDS WHAT COMMAND...: until COMMAND succeeds, or fails naming WHAT.
await() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "$what: not within $seconds s"
    sleep 0.2
  done
}

# Two TCP ports that nothing on the machine listens on, for slurmctld and slurmd.
free_ports() {
  local listening port found=() address state
  listening=$(cat /proc/net/tcp /proc/net/tcp6 2>/dev/null |
    while read -r _ address _ state _; do
      if [ "$state" = 0A ]; then echo $((16#${address##*:})); fi
    done | sort -u)
  while [ ${#found[@]} -lt 2 ]; do
    port=$((20000 + RANDOM % 30000))
    grep -qx "$port" <<<"$listening" || [[ " ${found[*]} " == *" $port "* ]] || found+=("$port")
  done
  echo "${found[@]}"
}

# ---- The cluster -------------------------------------------------------------------------
mkdir -p "$dir/munge" "$dir/state" "$dir/spool" "$dir/log"
chown munge:munge "$dir/munge"
chmod 755 "$dir/munge" # munged wants its socket reachable by all, whatever the umask
as_munge=(setpriv --reuid=munge --regid=munge --init-groups)
"${as_munge[@]}" mungekey --create --keyfile="$dir/munge/munge.key"
socket=$dir/munge/munge.socket
"${as_munge[@]}" munged --foreground --socket="$socket" --key-file="$dir/munge/munge.key" \
  --pid-file="$dir/munge/munged.pid" --seed-file="$dir/munge/munged.seed" \
  --log-file="$dir/munge/munged.log" 2>"$dir/log/munged.log" &
daemons+=("munged $!")
credential_round_trip() { munge --socket="$socket" --no-input 2>/dev/null | unmunge --socket="$socket" >/dev/null 2>&1; }
await 30 "munged answering on $socket" credential_round_trip

# The node as slurmd sees this machine (name, CPUs, memory), reached on the loopback.
node=$(slurmd -C)
node=${node%%$'\n'*}
host=$(sed -n 's/^NodeName=\([^ ]*\).*/\1/p' <<<"$node")
read -r controller_port node_port < <(free_ports)
cat >"$SLURM_CONF" <<EOF
ClusterName=ct-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
$node NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -f "$SLURM_CONF" 2>"$dir/log/slurmctld.log" &
daemons+=("slurmctld $!")
slurmd -D -f "$SLURM_CONF" 2>"$dir/log/slurmd.log" &
daemons+=("slurmd $!")
node_idle() { [ "$(sinfo --noheader --nodes="$host" --format=%T 2>/dev/null)" = idle ]; }
await 60 "node $host idle" node_idle
echo "a one-node Slurm cluster ($host, ports $controller_port and $node_port) up after $((SECONDS - started)) s"

# ---- Jobs --------------------------------------------------------------------------------
job_state() { scontrol --oneliner show job "$1" 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p'; }
ended() {
  case $(job_state "$1") in COMPLETED | FAILED | CANCELLED | TIMEOUT | NODE_FAIL | OUT_OF_MEMORY | PREEMPTED | DEADLINE | BOOT_FAIL) return 0 ;; esac
  return 1
}
no_task_left() { [ -z "$(squeue --noheader --jobs="$1" 2>/dev/null)" ]; }
await_completed() {
  await 300 "job $1 ending" ended "$1"
  [ "$(job_state "$1")" = COMPLETED ] || fail "job $1 ended $(job_state "$1")"
}

# The batch: a small grid of each tool, four shards; submit.sh reads it from the environment.
# The JSON reports say when they were made: pinned, so that a merge made on the cluster and the
# unsharded run made here compare byte for byte (the jobs take the environment with them).
export SOURCE_DATE_EPOCH=1700000000
export CLARVEL_CLI=$clarvel TAMSEL_CLI=$tamsel SHARDS=4 JOBS=24
export CLARVEL_SHAPE=pyramid,rectangle CLARVEL_BIAS=1%,5% CLARVEL_TURNOVER=0.15 CLARVEL_MAX_PERIODS=100000
export TAMSEL_RATE=5%,40% TAMSEL_DIST=bell,skew TAMSEL_RUNS=100
clarvel_run() {
  "$clarvel" --shape="$CLARVEL_SHAPE" --bias="$CLARVEL_BIAS" --turnover="$CLARVEL_TURNOVER" \
    --max-periods="$CLARVEL_MAX_PERIODS" --jobs="$JOBS" "$@"
}
tamsel_run() {
  "$tamsel" --rate="$TAMSEL_RATE" --dist="$TAMSEL_DIST" --runs="$TAMSEL_RUNS" --jobs="$JOBS" "$@"
}
# The unsharded run's CSV and JSON, in FOLDER.
whole_run() {
  local tool=$1 seed=$2 folder=$3
  mkdir -p "$folder"
  for format in csv json; do
    "${tool}_run" --seed="$seed" --format="$format" --output="$folder/$tool.$format"
  done
}
# submit.sh's job ids: "<tool>: shards ... as job N" and "<tool>: merge submitted as job M".
submit() {
  local said
  said=$(bash "$examples/submit.sh" "$@") || fail "submit.sh $*"
  shard_job=$(sed -n 's/.*: shards .* as job \([0-9]*\)$/\1/p' <<<"$said")
  merge_job=$(sed -n 's/.*: merge submitted as job \([0-9]*\),.*/\1/p' <<<"$said")
  if [ -z "$shard_job" ] || [ -z "$merge_job" ]; then fail "submit.sh $* said: $said"; fi
}
same_as_whole() {
  local tool=$1 output=$2 whole=$3
  for format in csv json; do
    cmp "$output/$tool/$tool.$format" "$whole/$tool.$format" ||
      fail "$tool's merged $format from Slurm differs from the unsharded run's"
  done
}

# 1. Both batches through Slurm, merged byte for byte as the unsharded runs.
cd "$dir"
export SEED=11 OUTPUT=$dir/first
submit clarvel
clarvel_merge=$merge_job
submit tamsel
tamsel_merge=$merge_job
whole_run clarvel 11 "$dir/whole-11"
whole_run tamsel 11 "$dir/whole-11"
await_completed "$clarvel_merge"
await_completed "$tamsel_merge"
for tool in clarvel tamsel; do
  same_as_whole "$tool" "$OUTPUT" "$dir/whole-11"
  written=("$OUTPUT/$tool"/part-*.json)
  [ ${#written[@]} -eq 4 ] || fail "$tool: ${#written[@]} part files, not 4"
done
echo "both batches sharded and merged by Slurm, the same bytes as unsharded ($((SECONDS - started)) s)"

# 2. Shard 2 of a second batch cancelled before it can start (the partition is down meanwhile).
export SEED=12 OUTPUT=$dir/second
parts=$OUTPUT/clarvel
scontrol update PartitionName=test State=DOWN
submit clarvel
first_shards=$shard_job cancelled_merge=$merge_job
scancel "${first_shards}_2"
scontrol update PartitionName=test State=UP
await 300 "the shards of job $first_shards ending" no_task_left "$first_shards"
await 60 "merge job $cancelled_merge ending" ended "$cancelled_merge"
[ "$(job_state "$cancelled_merge")" = CANCELLED ] ||
  fail "the merge after a cancelled shard ended $(job_state "$cancelled_merge"), not CANCELLED"
for never in "$parts/clarvel.csv" "$parts/clarvel.json" "$parts/logs/merge-$cancelled_merge.out"; do
  [ ! -e "$never" ] || fail "the merge after a cancelled shard ran: $never exists"
done
[ ! -e "$parts/part-2.json" ] || fail "the cancelled shard wrote part-2.json"
refusal=$("$clarvel" merge --format=csv -- "$parts"/part-*.json 2>&1 >/dev/null) && fail "merge without shard 2 succeeded"
[ "$refusal" = "clarvel-cli: merge: shard 2/4 is missing; allowed: the partial results of all shards of one batch" ] ||
  fail "merge without shard 2 said: $refusal"

# The missing shard and shard 1 (already written) submitted again.
cp "$parts/part-1.json" "$dir/part-1-first-time.json"
submit clarvel 2 1
whole_run clarvel 12 "$dir/whole-12"
await_completed "$merge_job"
cmp "$parts/part-1.json" "$dir/part-1-first-time.json" || fail "shard 1 run twice wrote other bytes"
same_as_whole clarvel "$OUTPUT" "$dir/whole-12"
echo "a cancelled shard kept the merge from running; submitted again, the same bytes ($((SECONDS - started)) s)"

# 3. The shards from Slurm, merged in another order from two folders, and refused with the
# file and the fault named where they are not all shards of one batch.
mkdir -p "$dir/elsewhere"
mv "$parts/part-3.json" "$dir/elsewhere/"
"$clarvel" merge --format=json --output="$dir/reordered.json" -- \
  "$parts/part-4.json" "$dir/elsewhere/part-3.json" "$parts/part-2.json" "$parts/part-1.json"
cmp "$dir/reordered.json" "$dir/whole-12/clarvel.json" || fail "shards merged in another order differ"

other_limit=$dir/limit/part-2.json other_bias=$dir/bias/part-2.json other_jobs=$dir/jobs/part-2.json
mkdir -p "$dir/limit" "$dir/bias" "$dir/jobs"
CLARVEL_MAX_PERIODS=99999 clarvel_run --seed=12 --shard=2/4 --output="$other_limit"
CLARVEL_BIAS=1%,2 clarvel_run --seed=12 --shard=2/4 --output="$other_bias"
JOBS=25 clarvel_run --seed=12 --shard=2/4 --output="$other_jobs"
allowed="; allowed: the partial results of all shards of one batch"
other_batch="is of another batch: field"
cases=(
  "repeated|$parts/part-1.json $parts/part-1.json $parts/part-2.json $parts/part-4.json|'$parts/part-1.json': repeats shard 1$allowed"
  "seed|$parts/part-1.json $dir/first/clarvel/part-2.json $dir/elsewhere/part-3.json $parts/part-4.json|'$dir/first/clarvel/part-2.json': $other_batch seed is 11, the first file's 12$allowed"
  "jobs|$parts/part-1.json $other_jobs $dir/elsewhere/part-3.json $parts/part-4.json|'$other_jobs': $other_batch jobs is 25, the first file's 24$allowed"
  "settings|$parts/part-1.json $other_bias $dir/elsewhere/part-3.json $parts/part-4.json|'$other_bias': $other_batch combinations[1].settings.bias is 2.0, the first file's 4.58$allowed"
  "limit|$parts/part-1.json $other_limit $dir/elsewhere/part-3.json $parts/part-4.json|'$other_limit': $other_batch combinations[0].settings.max_periods is 99999, the first file's 100000$allowed"
  "tool|$parts/part-1.json $dir/first/tamsel/part-2.json $dir/elsewhere/part-3.json $parts/part-4.json|'$dir/first/tamsel/part-2.json': is a result of tamsel-cli$allowed"
  "unreadable|$parts/part-1.json $parts/part-3.json|'$parts/part-3.json': cannot be read: No such file or directory$allowed"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name files message <<<"$case"
  read -r -a list <<<"$files"
  status=0
  said=$("$clarvel" merge --format=csv --output="$dir/refused.csv" -- "${list[@]}" 2>&1) || status=$?
  [ $status -eq 2 ] || fail "merge ($name): exit status $status, not 2"
  [ "$said" = "clarvel-cli: merge: $message" ] || fail "merge ($name) said: $said"
  [ ! -e "$dir/refused.csv" ] || fail "merge ($name) left $dir/refused.csv"
done
echo "shards merged in any order from any folder; ${#cases[@]} mixtures refused, each naming its file and fault"
echo "passed in $((SECONDS - started)) s"
