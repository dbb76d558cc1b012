// Runs an experiment's jobs on Web Workers, one per core, each with the models module
// (experiment_worker.js). Jobs go out in chunks of consecutive jobs of one combination (each
// job with its twin where the comparison runs twins), the combination furthest behind first,
// so every combination's results grow together; a chunk is sized to take about kChunkMs once a
// job's time is known (at first from the time of a job at the model's standard settings, as a
// worker timed it once its module was in, and at most kFirstChunkJobs until a chunk of the run
// has come back), so messages cost little and Stop loses little, and towards the end to
// a share of the jobs not yet handed out, so the workers end together rather than one waiting
// for another's last chunk. Each worker holds kChunksAhead chunks, so it starts the next while
// the page takes in the last one's records.
// Stop ends the workers at once: the jobs that have come back are kept, the chunks still out
// are lost. The records pass through as the module wrote them: no number is read here.

/**
 * @typedef {{model: string, settings: unknown, combination: number, compare: boolean,
 *            from: number, below: number}} Run
 * @typedef {{id: number, runIndex: number, model: string, settings: unknown, seed: string,
 *            combination: number, compare: boolean, firstJob: number, count: number}} Chunk
 * @typedef {{id: number, records: string, error: string | null, ms: number,
 *            failed?: string, warmedUp?: Record<string, number>}} ChunkReply
 * @typedef {{stopped: boolean, error?: string}} Outcome
 */

export class ExperimentRunner {
  /**
   * runs: each the jobs from .. below - 1 of its combination, of batch seed `seed` (a block
   * the service handed out). onChunk(combination, recordsText, count, workerIndex) for every
   * chunk that comes back; onEnd({stopped, error}) once, when every job is back, or at stop()
   * or a refusal. msPerJob: a job's time as a run before this one measured it, for the first
   * chunks' size.
   * @param {{runs: Run[], seed: string, workers: number,
   *          onChunk: (combination: number, records: string, count: number,
   *                    worker: number) => void,
   *          onEnd: (outcome: Outcome) => void, msPerJob?: number | null}} options
   */
  constructor({ runs, seed, workers, onChunk, onEnd, msPerJob = null }) {
    this.runs = runs.map((run) => ({ ...run, next: run.from }));
    this.seed = seed;
    this.onChunk = onChunk;
    this.onEnd = onEnd;
    // A job's time as measured in this run or the one before, else as a standard job took.
    this.measured = msPerJob !== null;
    this.msPerJob = msPerJob ?? ExperimentRunner.standardJobMs[runs[0]?.model] ?? null;
    this.outstanding = 0;
    this.ended = false;
    this.nextId = 0;
    this.workersUsed = new Set();
    /** @type {{worker: Worker, chunks: Chunk[]}[]} */
    this.workers = ExperimentRunner.takeWorkers(workers).map((worker, index) => {
      worker.onmessage = (event) => this.chunkDone(index, event.data);
      worker.onerror = (event) => this.end({ stopped: true, error: `a worker failed: ${event.message}` });
      return { worker, chunks: [] };
    });
    for (let ahead = 0; ahead < ExperimentRunner.kChunksAhead; ++ahead)
      for (let index = 0; index < this.workers.length; ++index) this.dispatch(index);
  }

  static kChunkMs = 50;
  static kMostJobsPerChunk = 64;
  static kChunksAhead = 2;
  static kFirstChunkJobs = 16;

  // A job's milliseconds at each model's standard settings, as the workers timed them, and
  // the workers that have reported so.
  /** @type {Record<string, number>} */
  static standardJobMs = {};
  /** @type {Set<Worker>} */
  static warmed = new Set();
  /** @type {(() => void)[]} */
  static warmWaiters = [];

  /** @param {{warmedUp?: Record<string, number>}} reply @param {Worker} worker */
  static noteWarmUp(reply, worker) {
    Object.assign(ExperimentRunner.standardJobMs, reply.warmedUp);
    ExperimentRunner.warmed.add(worker);
    if (ExperimentRunner.allWarm()) {
      for (const resolve of ExperimentRunner.warmWaiters.splice(0)) resolve();
    }
  }

  static allWarm() {
    return ExperimentRunner.idleWorkers.every((worker) => ExperimentRunner.warmed.has(worker));
  }

  // Resolves once every idle worker has its module in and its first jobs run.
  static whenWarm() {
    if (ExperimentRunner.allWarm()) return Promise.resolve();
    return new Promise((resolve) => ExperimentRunner.warmWaiters.push(() => resolve(undefined)));
  }

  // Workers started before a run (with the page), each loading its module meanwhile, so Run
  // does not wait for them. A run that ends whole gives its workers back; Stop ends them at
  // once, and fresh ones take their place.
  /** @type {Worker[]} */
  static idleWorkers = [];

  /** @param {number} count */
  static warmWorkers(count) {
    while (ExperimentRunner.idleWorkers.length < count) {
      const worker = new Worker("experiment_worker.js");
      worker.onmessage = (event) => {
        if (event.data.warmedUp) ExperimentRunner.noteWarmUp(event.data, worker);
      };
      ExperimentRunner.idleWorkers.push(worker);
    }
  }

  /** @param {number} count */
  static takeWorkers(count) {
    ExperimentRunner.warmWorkers(count);
    return ExperimentRunner.idleWorkers.splice(0, count);
  }

  /**
   * remaining: the run's jobs not yet handed out; everyones: all runs' together.
   * @param {number} remaining @param {number} everyones
   */
  chunkSize(remaining, everyones) {
    let size = this.msPerJob === null
      ? 1
      : Math.floor(ExperimentRunner.kChunkMs / Math.max(this.msPerJob, 1e-3));
    if (!this.measured) size = Math.min(size, ExperimentRunner.kFirstChunkJobs);
    const share = Math.ceil(everyones / (this.workers.length * ExperimentRunner.kChunksAhead));
    return Math.max(1, Math.min(size, share, ExperimentRunner.kMostJobsPerChunk, remaining));
  }

  /**
   * The next chunk for a worker: from the run with the fewest jobs handed out.
   * @param {number} index
   */
  dispatch(index) {
    let runIndex = -1;
    let everyones = 0;
    for (let r = 0; r < this.runs.length; ++r) {
      const run = this.runs[r];
      everyones += run.below - run.next;
      const done = run.next - run.from;
      if (run.next < run.below &&
          (runIndex < 0 || done < this.runs[runIndex].next - this.runs[runIndex].from))
        runIndex = r;
    }
    if (runIndex < 0) {
      if (this.outstanding === 0) this.end({ stopped: false });
      return;
    }
    const run = this.runs[runIndex];
    const count = this.chunkSize(run.below - run.next, everyones);
    const chunk = { id: this.nextId++, runIndex, model: run.model, settings: run.settings,
                    seed: this.seed, combination: run.combination, compare: run.compare,
                    firstJob: run.next, count };
    run.next += count;
    this.workers[index].chunks.push(chunk);
    ++this.outstanding;
    this.workers[index].worker.postMessage(chunk);
  }

  /** @param {number} index @param {ChunkReply} reply */
  chunkDone(index, reply) {
    if (reply.warmedUp) {
      ExperimentRunner.noteWarmUp(reply, this.workers[index].worker);
      return;
    }
    if (this.ended) return;
    const chunks = this.workers[index].chunks;
    const [chunk] = chunks.splice(chunks.findIndex((held) => held.id === reply.id), 1);
    --this.outstanding;
    if (reply.failed) {
      this.end({ stopped: true, error: reply.failed });
      return;
    }
    if (reply.error) {
      this.end({ stopped: true, error: reply.error });
      return;
    }
    const perJob = reply.ms / chunk.count;
    this.msPerJob = this.measured ? 0.7 * this.msPerJob + 0.3 * perJob : perJob;
    this.measured = true;
    this.workersUsed.add(index);
    this.onChunk(this.runs[chunk.runIndex].combination, reply.records, chunk.count, index);
    if (!this.ended) this.dispatch(index);
  }

  stop() {
    this.end({ stopped: true });
  }

  /** @param {Outcome} outcome */
  end(outcome) {
    if (this.ended) return;
    this.ended = true;
    for (const { worker } of this.workers) {
      worker.onmessage = null;
      worker.onerror = null;
      if (outcome.stopped || this.outstanding > 0) worker.terminate();
      else ExperimentRunner.idleWorkers.push(worker);
    }
    ExperimentRunner.warmWorkers(this.workers.length);
    this.onEnd(outcome);
  }
}
