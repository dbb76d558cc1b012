# The ratio that ./dev bench prints for Tamsel2's window job: a whole job in its window (drawn
# off-screen, then shown on an X display) over the same job's model alone, from the medians of
# the repetitions. Wall-clock times: on a display, the X server's share of the work counts.
def median($results; $run):
  [$results[0].benchmarks[] | select(.run_name == $run and .aggregate_name == "median")] | first;
def nanoseconds: if . == null then null else .real_time * ({"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit]) end;
def ratio($top; $bottom):
  if $top == null or $bottom == null then "n/a (not run)"
  else ($top / $bottom * 100 | round) / 100 | tostring end;

(median($model; "BM_TamselJob") | nanoseconds) as $job
| (median($offscreen; "BM_Tamsel2WindowJob/iterations:1/repeats:5") | nanoseconds) as $drawn
| (median($shown; "BM_Tamsel2WindowJob/iterations:1/repeats:5") | nanoseconds) as $onScreen
| "Tamsel2 window job off-screen / its model alone:   \(ratio($drawn; $job))",
  "Tamsel2 window job on X / its model alone:         \(ratio($onScreen; $job))"
