// The Share control of the program pages and the experiment page: a button beside the page's
// navigation that shows the address of the run, its settings, pace and seed included, as a
// link to copy and as a QR code large enough to scan from the back of a room when projected,
// with a sentence that says what the address reproduces and nothing it does not. The code is
// drawn by the pinned qrcode-generator library, a bundle of its own loaded when the panel is
// first opened (qr_library.js); nothing comes from another site. A program page without a
// seed offers its address with one, so that everyone who opens it draws the same numbers.

import { qrPicture } from "./qr_picture.js";
import { reproducedBy } from "./window/page_address.js";

/** @typedef {import("./qr_picture.js").QrCodeLibrary} QrCodeLibrary */

/** @type {Promise<QrCodeLibrary> | null} */
let qrLoading = null;

/** The QR code library, loaded once; a load that failed is tried again at the next opening. */
function qrLibrary() {
  qrLoading ??= import("./qr_library.js").then((library) => library.qrcode, (error) => {
    qrLoading = null;
    throw error;
  });
  return qrLoading;
}

// The address to share: the experiment page's from its form (window.experimentPage), a
// program page's from its window (its settings, pace and seed), else the page's as it stands.
export function addressToShare(place = window.location) {
  const experiment = window.experimentPage;
  if (experiment && typeof experiment.address === "function") {
    const address = experiment.address();
    if (address) return new URL(address, place.href).href;
  }
  const program = window.programPage?.page;
  if (program && program.module) return new URL(program.address(), place.href).href;
  return place.href;
}

/**
 * A program page's address with a seed, or null where it has one already (or is no program
 * page).
 * @param {string} address
 * @param {number} seed
 */
export function seededAddress(address, seed) {
  const layout = window.programPage?.page?.layout;
  if (!layout) return null;
  const url = new URL(address);
  if (url.searchParams.has(layout.page.seed)) return null;
  url.searchParams.set(layout.page.seed, String(seed));
  return url.href;
}

/**
 * What the address reproduces, in a sentence: an experiment, or a program page's run.
 * @param {string} address
 */
export function sharedText(address) {
  const layout = window.programPage?.page?.layout;
  if (layout) return reproducedBy(layout.page, new URL(address).search);
  if (window.experimentPage) {
    return "This address runs the same experiment as soon as it opens, for everyone who opens " +
           "it: the same model, settings, jobs and seed, so the same results.";
  }
  return "This address opens this page.";
}

/**
 * @param {string} name
 * @param {Record<string, unknown>} [properties]
 * @param {(Node | string)[]} children
 */
function element(name, properties = {}, ...children) {
  const made = document.createElement(name);
  Object.assign(made, properties);
  made.append(...children);
  return made;
}

/** @param {string} text @param {HTMLInputElement} input @param {HTMLElement} said */
async function copy(text, input, said) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    input.select();
    document.execCommand("copy");
  }
  said.textContent = "Copied.";
}

/**
 * Fills the dialog with the address to share now.
 * @param {HTMLDialogElement} dialog
 * @param {string} address
 */
function showAddress(dialog, address) {
  const body = /** @type {HTMLElement} */ (dialog.querySelector(".share-body"));
  const said = element("p", { className: "share-said", role: "status" });
  const input = /** @type {HTMLInputElement} */ (element("input", { type: "text", readOnly: true, value: address,
                                   id: "share-address", spellcheck: false }));
  const copyButton = element("button", { type: "button", textContent: "Copy the address" });
  copyButton.addEventListener("click", () => copy(address, input, said));
  const caption = element("figcaption", { textContent: "Scan the code with a phone's camera to "
                                          + "open the same address." });
  const figure = element("figure", {}, caption);
  qrLibrary().then((qrcode) => figure.prepend(qrPicture(address, qrcode)), (error) => {
    figure.prepend(element("p", { textContent: `The QR code could not be drawn: ${error}` }));
  });
  const parts = [
    element("p", { className: "share-what" }, sharedText(address)),
    element("p", {}, element("a", { href: address, textContent: address, id: "share-link" })),
    element("p", {}, element("label", { htmlFor: "share-address", textContent: "Address " }),
            input, " ", copyButton),
    said,
    figure,
  ];
  const seeded = seededAddress(address, Date.now() % 1000000);
  if (seeded) {
    parts.unshift(element("p", { className: "share-note" },
      element("a", { href: seeded, textContent: "Open it with a seed", id: "share-seeded" }),
      " to share a job that everyone draws the same."));
  }
  body.replaceChildren(...parts);
}

// The button and its dialog, put beside the page's navigation.
export function installSharePanel() {
  const bar = document.querySelector(".page-bar") || document.querySelector("body > nav");
  if (!bar || document.getElementById("share-button")) return null;
  const button = element("button", { type: "button", id: "share-button", textContent: "Share" });
  const title = element("h2", { id: "share-title", textContent: "Share this page" });
  const close = element("form", { method: "dialog" }, element("button", { textContent: "Close" }));
  const dialog = /** @type {HTMLDialogElement} */ (
    element("dialog", { id: "share-panel", className: "share-panel" }, title,
            element("div", { className: "share-body" }), close));
  dialog.setAttribute("aria-labelledby", "share-title");
  button.addEventListener("click", () => {
    showAddress(dialog, addressToShare());
    dialog.showModal();
  });
  bar.append(button);
  document.body.append(dialog);
  return button;
}

installSharePanel();
