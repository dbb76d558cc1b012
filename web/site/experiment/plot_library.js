// Observable Plot (npm, pinned) with the parts of d3 it draws with: a bundle of its own beside
// the page's script, which the page loads with its first plot.
export * from "@observablehq/plot";
