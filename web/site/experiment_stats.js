// Statistics of the experiment page's plots: a measure across jobs as the tools summarise it
// (the mean, and the sample standard deviation, summed in job order, so the means equal the
// report's to the last bit) with the 95 % confidence interval of its mean,
// mean ± t(0.975, n - 1) · sd / √n, the t quantile computed for every n, however small.
"use strict";

const experimentStats = (() => {
  // ln Γ(x) for x > 0 (Lanczos, g = 7, nine terms: about 15 correct digits).
  const kLanczos = [0.99999999999980993, 676.5203681218851, -1259.1392167224028,
                    771.32342877765313, -176.61502916214059, 12.507343278686905,
                    -0.13857109526572012, 9.9843695780195716e-6, 1.5056327351493116e-7];
  function logGamma(x) {
    if (x < 0.5) return Math.log(Math.PI / Math.sin(Math.PI * x)) - logGamma(1 - x);
    x -= 1;
    let sum = kLanczos[0];
    for (let i = 1; i < 9; ++i) sum += kLanczos[i] / (x + i);
    const t = x + 7.5;
    return 0.5 * Math.log(2 * Math.PI) + (x + 0.5) * Math.log(t) - t + Math.log(sum);
  }

  // The continued fraction of the incomplete beta function (modified Lentz), which
  // converges fast for x < (a + 1) / (a + b + 2).
  function betaFraction(a, b, x) {
    const tiny = 1e-300;
    let c = 1;
    let d = 1 - (a + b) * x / (a + 1);
    d = 1 / (Math.abs(d) < tiny ? tiny : d);
    let h = d;
    for (let m = 1; m <= 300; ++m) {
      for (const numerator of [m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)),
                               -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))]) {
        d = 1 + numerator * d;
        d = 1 / (Math.abs(d) < tiny ? tiny : d);
        c = 1 + numerator / c;
        if (Math.abs(c) < tiny) c = tiny;
        h *= d * c;
      }
      if (Math.abs(d * c - 1) < 1e-16) break;
    }
    return h;
  }

  // The regularised incomplete beta function I_x(a, b).
  function incompleteBeta(a, b, x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    const front = Math.exp(logGamma(a + b) - logGamma(a) - logGamma(b) +
                           a * Math.log(x) + b * Math.log(1 - x));
    if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
    return 1 - front * betaFraction(b, a, 1 - x) / b;
  }

  // P(T <= t) for Student's t with df degrees of freedom.
  function tDistribution(t, df) {
    const tail = 0.5 * incompleteBeta(df / 2, 0.5, df / (df + t * t));
    return t >= 0 ? 1 - tail : tail;
  }

  // The p quantile of Student's t (0.5 < p < 1), by bisection on the distribution: 200
  // halvings of [0, 1e7] leave the last bit.
  const quantiles = new Map();
  function tQuantile(p, df) {
    const key = `${p} ${df}`;
    if (quantiles.has(key)) return quantiles.get(key);
    let low = 0;
    let high = 1e7;
    for (let i = 0; i < 200 && high - low > 1e-13 * high; ++i) {
      const middle = (low + high) / 2;
      if (tDistribution(middle, df) < p) low = middle; else high = middle;
    }
    const quantile = (low + high) / 2;
    quantiles.set(key, quantile);
    return quantile;
  }

  // The values (in job order) summarised: n, mean, sd (0 for one value), and the half-width
  // of the 95 % interval of the mean (null below two values: no interval).
  function summarize(values) {
    const n = values.length;
    if (n === 0) return { n, mean: null, sd: null, half: null };
    let sum = 0;
    for (const value of values) sum += value;
    const mean = sum / n;
    let squares = 0;
    for (const value of values) squares += (value - mean) * (value - mean);
    const sd = n > 1 ? Math.sqrt(squares / (n - 1)) : 0;
    return { n, mean, sd, half: interval(sd, n) };
  }

  // From a report's summary: the half-width of the interval of a mean of n values with
  // standard deviation sd.
  function interval(sd, n) {
    if (n < 2 || sd === null) return null;
    return tQuantile(0.975, n - 1) * sd / Math.sqrt(n);
  }

  return { summarize, interval, tQuantile };
})();
