// The class server's interface as the class pages call it: JSON both ways, the teacher's key
// or the student's token in an Authorization header (never in an address), and a refusal
// thrown as the server's one line. Every request goes to the page's own server.

export class Refused extends Error {
  /** @param {string} line @param {number} status */
  constructor(line, status) {
    super(line);
    this.status = status;
  }
}

/**
 * @param {"GET" | "POST"} method
 * @param {string} path  "api/classes/K7QMX3HP/join", from the page's own folder
 * @param {{body?: unknown, secret?: string}} [options]
 * @returns {Promise<any>}
 */
export async function callServer(method, path, options = {}) {
  /** @type {Record<string, string>} */
  const headers = {};
  if (options.secret) headers.Authorization = `Bearer ${options.secret}`;
  if (method === "POST") headers["Content-Type"] = "application/json";
  let response;
  try {
    response = await fetch(path, {
      method, headers, cache: "no-store",
      body: method === "POST" ? JSON.stringify(options.body ?? {}) : undefined,
    });
  } catch (error) {
    throw new Refused(`The class server could not be reached (${String(error)}); is it still running?`, 0);
  }
  const text = await response.text();
  /** @type {any} */
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    value = null;
  }
  if (!response.ok) {
    throw new Refused(value && typeof value.refused === "string" ? value.refused
      : `The class server answered ${response.status}`, response.status);
  }
  return value;
}

/**
 * A text the server sends back as it is (a report's CSV or JSON).
 * @param {string} path @param {string} secret
 */
export async function downloadText(path, secret) {
  const response = await fetch(path, { headers: { Authorization: `Bearer ${secret}` },
                                       cache: "no-store" });
  const text = await response.text();
  if (!response.ok) {
    let line = `The class server answered ${response.status}`;
    try {
      line = JSON.parse(text).refused ?? line;
    } catch {
      // not JSON: the status says it
    }
    throw new Refused(line, response.status);
  }
  return text;
}

/** A class's code as addresses hold it: "K7QM-X3HP" -> "K7QMX3HP". @param {string} code */
export function codeInAddress(code) {
  return code.replace(/[\s-]/g, "").toUpperCase();
}
