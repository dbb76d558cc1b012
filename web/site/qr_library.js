// qrcode-generator (npm, pinned): a bundle of its own beside the Share control, which loads it
// when the panel is first opened, so that a page's first visit does not wait for it.
export { default as qrcode } from "qrcode-generator";
