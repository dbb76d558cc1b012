// The faces a window draws, loaded before anything is drawn: the controls' captions and the
// charts' texts need their fonts at once. A face that has not loaded in time is drawn by its
// stand-in, so that a stalled download cannot keep the program from starting.

const kFaceTimeoutMs = 20000;

/** @param {string} family */
const unquoted = (family) => family.replace(/^["']|["']$/g, "");

/**
 * The declared face that is `face`, if the page declares it.
 * @param {Iterable<FontFace>} declared
 * @param {PageFace} face
 */
export function declaredFace(declared, face) {
  for (const candidate of declared) {
    if (unquoted(candidate.family) === face.family && candidate.style === face.style &&
        candidate.weight === String(face.weight)) {
      return candidate;
    }
  }
  return null;
}

/**
 * Resolves once the page's stylesheets are in (or have failed, or kFaceTimeoutMs has passed):
 * their @font-face rules declare the faces, and an engine may run a deferred script before
 * it has them (WebKit does, on a busy machine).
 * @param {Document} doc
 */
export function stylesheetsIn(doc) {
  const pending = [...doc.querySelectorAll('link[rel~="stylesheet"]')]
    .map((link) => /** @type {HTMLLinkElement} */ (link))
    .filter((link) => link.sheet === null && link.media !== "print");
  const arrived = pending.map((link) => new Promise((resolve) => {
    link.addEventListener("load", resolve, { once: true });
    link.addEventListener("error", resolve, { once: true });
  }));
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let timer;
  const timeout = new Promise((resolve) => { timer = setTimeout(resolve, kFaceTimeoutMs); });
  return Promise.race([Promise.all(arrived), timeout]).finally(() => clearTimeout(timer));
}

/**
 * Loads the faces; returns the families of those that failed or took too long, once each.
 * @param {PageFace[]} faces
 * @param {Iterable<FontFace>} declared  the document's faces
 */
export async function loadFaces(faces, declared) {
  const known = [...declared];
  const loads = faces.map(async (face) => {
    const found = declaredFace(known, face);
    if (!found) return face.family;
    /** @type {ReturnType<typeof setTimeout> | undefined} */
    let timer;
    const timeout = new Promise((resolve) => { timer = setTimeout(resolve, kFaceTimeoutMs); });
    try {
      await Promise.race([found.load(), timeout]);
    } catch {
      // status "error": reported below
    } finally {
      clearTimeout(timer);
    }
    return found.status === "loaded" ? null : face.family;
  });
  const failed = (await Promise.all(loads)).filter((family) => family !== null);
  return [...new Set(failed)];
}
