// A page's live channel to its class: a WebSocket to the page's own server that opens with the
// teacher's key or the student's token and then receives each new view of the class. When the
// connection drops (the server restarted, the network came and went) it opens a new one by
// itself, after half a second, then doubling up to 8 s, each wait varied by a fifth so that a
// class's pages do not all come back at once; the first view on the new channel is the whole
// class as it now stands. A refusal (a key or token that does not fit) or a class that is gone
// ends it for good.

export const kFirstWait = 500;
export const kLongestWait = 8000;
// The server's close code for a refusal (WebSocket's "policy violation").
export const kRefusedCode = 1008;

/**
 * Milliseconds before the attempt'th new connection (0 the first after a drop).
 * @param {number} attempt @param {() => number} random  in [0, 1)
 */
export function reconnectWait(attempt, random) {
  const wait = Math.min(kLongestWait, kFirstWait * 2 ** attempt);
  return Math.round(wait * (0.8 + 0.4 * random()));
}

/**
 * The channel's address beside the page: ws: or wss: as the page's own scheme.
 * @param {{protocol: string, host: string, pathname: string}} place  the page's location
 * @param {string} code  as addresses hold it
 */
export function liveAddress(place, code) {
  const scheme = place.protocol === "https:" ? "wss:" : "ws:";
  const folder = place.pathname.replace(/[^/]*$/, "");
  return `${scheme}//${place.host}${folder}api/classes/${encodeURIComponent(code)}/live`;
}

/**
 * @typedef {"connecting" | "live" | "reconnecting" | "refused" | "gone"} ChannelState
 * @typedef {{
 *   address: string,
 *   opening: {key: string} | {token: string},
 *   onView: (view: any) => void,
 *   onState: (state: ChannelState, line: string) => void,
 *   Socket?: typeof WebSocket,
 *   schedule?: (work: () => void, milliseconds: number) => unknown,
 *   cancel?: (handle: unknown) => void,
 *   random?: () => number,
 * }} ChannelOptions
 */

export class LiveChannel {
  /** @param {ChannelOptions} options */
  constructor(options) {
    this.options = options;
    this.Socket = options.Socket ?? WebSocket;
    this.schedule = options.schedule ?? ((work, milliseconds) => setTimeout(work, milliseconds));
    this.cancel = options.cancel ?? ((handle) => clearTimeout(/** @type {number} */ (handle)));
    this.random = options.random ?? Math.random;
    this.attempt = 0;
    this.ended = false;
    /** @type {WebSocket | null} */
    this.socket = null;
    /** @type {unknown} */
    this.waiting = null;
  }

  start() {
    this.ended = false;
    this.connect();
  }

  stop() {
    this.ended = true;
    if (this.waiting !== null) this.cancel(this.waiting);
    this.waiting = null;
    if (this.socket) this.socket.close();
    this.socket = null;
  }

  /** @private */
  connect() {
    this.waiting = null;
    this.options.onState(this.attempt === 0 ? "connecting" : "reconnecting", "");
    const socket = new this.Socket(this.options.address);
    this.socket = socket;
    socket.addEventListener("open", () => socket.send(JSON.stringify(this.options.opening)));
    socket.addEventListener("message", (event) => {
      /** @type {any} */
      let view;
      try {
        view = JSON.parse(String(event.data));
      } catch {
        return;
      }
      if (view.type === "gone") {
        this.ended = true;
        this.options.onState("gone", String(view.line ?? ""));
        return;
      }
      if (view.type !== "class") return;
      this.attempt = 0;
      this.options.onState("live", "");
      this.options.onView(view);
    });
    socket.addEventListener("close", (event) => {
      if (this.socket !== socket) return;
      this.socket = null;
      if (this.ended) return;
      if (event.code === kRefusedCode) {
        this.ended = true;
        this.options.onState("refused", event.reason);
        return;
      }
      this.options.onState("reconnecting", "");
      this.waiting = this.schedule(() => this.connect(), reconnectWait(this.attempt, this.random));
      this.attempt += 1;
    });
  }
}
