// Which page of the offline file its address shows (#clarvel, #tamsel2, #tamsel1, else the
// index), and the base64 the file holds its faces and module in, as bytes.

/**
 * @param {Record<string, string>} titles  each program's page title, by its name
 * @param {string} hash  location.hash
 */
export function shownPage(titles, hash) {
  const program = hash.slice(1);
  return Object.hasOwn(titles, program) ? program : "index";
}

/** @param {string} base64 */
export function bytesOf(base64) {
  return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}
