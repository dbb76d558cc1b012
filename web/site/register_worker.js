// Installs the site's service worker (service_worker.js), which keeps every page of the site
// for use without a network. It is asked for once the page has everything it needs itself:
// the worker then finds those files in the browser's cache instead of downloading them again,
// and a page's own start is not slowed by the rest of the site.

function register() {
  if (!("serviceWorker" in navigator) || !location.protocol.startsWith("http")) return;
  const loaded = new Promise((resolve) => {
    if (document.readyState === "complete") resolve(undefined);
    else window.addEventListener("load", resolve, { once: true });
  });
  const ready = window.programPage && window.programPage.ready;
  const programStarted = ready ? ready.catch(() => {}) : Promise.resolve();
  Promise.all([loaded, programStarted])
    .then(() => navigator.serviceWorker.register("service_worker.js"))
    .catch((error) => console.warn(`The pages are not kept for use offline: ${error.message}`));
}

register();
