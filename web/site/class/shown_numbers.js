// The class's numbers as its pages show them: in the activity's unit (the women's share in %),
// to a tenth for a share and to three decimals for a measure, a mean with its 95 % interval as
// "24.8 % ± 0.8". The numbers themselves are the server's.

/**
 * @param {number | null | undefined} value
 * @param {string} unit  "%", or "" for a measure without one
 */
export function shownValue(value, unit) {
  if (value === null || value === undefined || !Number.isFinite(value)) return "–";
  const text = unit === "%" ? value.toFixed(1) : value.toFixed(3);
  return unit ? `${text} ${unit}` : text;
}

/**
 * "24.8 % ± 0.8 (95 % interval, 12 runs)"; the interval left out below two runs.
 * @param {{n: number, mean: number | null, ci95: number | null}} summary
 * @param {string} unit
 * @param {string} [things]  what the summary counts: "runs"
 */
export function shownMean(summary, unit, things = "runs") {
  if (!summary || summary.n === 0 || summary.mean === null) return `no ${things} yet`;
  const count = `${summary.n} ${summary.n === 1 ? things.replace(/s$/, "") : things}`;
  if (summary.ci95 === null) return `${shownValue(summary.mean, unit)} (${count})`;
  const half = unit === "%" ? summary.ci95.toFixed(1) : summary.ci95.toFixed(3);
  return `${shownValue(summary.mean, unit)} ± ${half} (95 % interval, ${count})`;
}

/** "Friday 19 December, 14:05" from seconds since 1970. @param {number} seconds */
export function shownDate(seconds) {
  return new Date(seconds * 1000).toLocaleString(undefined, {
    weekday: "long", day: "numeric", month: "long", hour: "2-digit", minute: "2-digit" });
}
