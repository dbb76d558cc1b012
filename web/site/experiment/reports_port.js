// The experiment page's reports module (reports.js + reports.wasm, on the page's main thread):
// its script added by the page's own once the page has painted, so that neither its download
// nor its start comes before the first paint; its entry points called with texts, answering
// JSON.

// A page that is not shown paints nothing: the module loads after this long at the latest.
const kMostPaintWaitMs = 1000;

/**
 * Resolves once the page's first contents have been painted (where the browser reports its
 * paints; else once a frame has been drawn), or after kMostPaintWaitMs.
 * @returns {Promise<void>}
 */
export function afterFirstPaint() {
  return new Promise((resolve) => {
    setTimeout(resolve, kMostPaintWaitMs);
    if (!PerformanceObserver.supportedEntryTypes?.includes("paint")) {
      requestAnimationFrame(() => setTimeout(resolve, 0));
      return;
    }
    const painted = () => performance.getEntriesByName("first-contentful-paint").length > 0;
    if (painted()) {
      resolve();
      return;
    }
    const observer = new PerformanceObserver(() => {
      if (!painted()) return;
      observer.disconnect();
      resolve();
    });
    observer.observe({ type: "paint", buffered: true });
  });
}

/**
 * Loads reports.js and starts its module.
 * @param {string} [source]
 * @returns {Promise<ReportsPort>}
 */
export function loadReports(source = "reports.js") {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = source;
    script.addEventListener("load", () => {
      createReports().then((module) => resolve(new ReportsPort(module)), reject);
    });
    script.addEventListener("error", () => reject(new Error(`${source} did not load`)));
    document.head.append(script);
  });
}

export class ReportsPort {
  /** @param {EmscriptenModule} module */
  constructor(module) {
    this.module = module;
  }

  /**
   * An entry point that takes texts, its JSON answer read.
   * @param {string} name
   * @param {string[]} texts
   * @returns {any}
   */
  call(name, ...texts) {
    return JSON.parse(this.module.ccall(name, "string", texts.map(() => "string"), texts));
  }

  /**
   * The plan the service reads from a request's fields.
   * @param {Record<string, string>} fields
   * @returns {ExperimentPlan}
   */
  plan(fields) {
    return this.call("ct_experiment_plan", JSON.stringify(fields));
  }

  /**
   * A chunk's records back from a worker, for the run's combination.
   * @param {number} combination
   * @param {string} records
   * @returns {{error?: string}}
   */
  chunkBack(combination, records) {
    return JSON.parse(this.module.ccall("ct_experiment_chunk_back", "string",
                                        ["number", "string"], [combination, records]));
  }

  /**
   * The digest of the intervals' factors the module computes, to compare with the tools'.
   * @param {number} lowest
   * @param {number} highest
   * @returns {string}
   */
  intervalFactorsDigest(lowest, highest) {
    return JSON.parse(this.module.ccall("ct_interval_factors_digest", "string",
                                        ["number", "number"], [lowest, highest])).digest;
  }
}
