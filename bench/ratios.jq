# The ratios that ./dev bench prints after the benchmarks, from ct_bench's JSON output run
# with repetitions: each figure is the median of the repetitions. Times are CPU times, which
# other work on the machine disturbs less than wall-clock times; the threads' rate is per
# wall-clock second, as the benchmark counts it.
def median($run): [.benchmarks[] | select(.run_name == $run and .aggregate_name == "median")] | first;
def nanoseconds: if . == null then null else .cpu_time * ({"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit]) end;
def ratio($top; $bottom):
  if $top == null or $bottom == null then "n/a (not run)"
  else ($top / $bottom * 100 | round) / 100 | tostring end;

median("BM_ClarvelJob<FastReordering>") as $job
| median("BM_ClarvelJob<ExchangeReordering>") as $literal
| median("BM_ClarvelJobFloor") as $floor
| median("BM_ClarvelJobsOnThreads/1/real_time") as $one
| median("BM_ClarvelJobsOnThreads/2/real_time") as $two
| "Clarvel job / its floor of draws:                   \(ratio($job | nanoseconds; $floor | nanoseconds))",
  "whole job, literal exchange sort / fast reordering: \(ratio($literal | nanoseconds; $job | nanoseconds))",
  "Clarvel jobs per second, two threads / one thread:  \(ratio($two.jobs_per_second; $one.jobs_per_second))"
