// What the site's scripts find beside them, for the type check: the modules emscripten makes
// (windows.js, models.js, loaded by their own script elements before the site's scripts),
// the window layouts the windows module gives as JSON (web/modules/layout_json.cpp), and what a page
// offers on `window` to the browser tests and to its other scripts.

interface EmscriptenModule {
  ccall(name: string, returns: "string", types: string[], values: unknown[]): string;
  ccall(name: string, returns: "number", types: string[], values: unknown[]): number;
  HEAPU32: Uint32Array;
  HEAP32: Int32Array;
}

// The windows module's entry points (web/modules/windows_module.h) called without ccall.
interface WindowsModule extends EmscriptenModule {
  _ct_page_form_create(): void;
  _ct_page_wake_up(): void;
  _ct_page_advance(periods: number): number;
  _ct_page_set_scale(scale: number): void;
}

type ModelsModule = EmscriptenModule;

// What the module calls on the page (web/modules/dom_window.h, web/modules/canvas_text_rasterizer.h).
interface PagePort {
  itemIndex(name: string): number;
  position(name: string): number;
  setEnabled(name: string, enabled: boolean): void;
  setText(name: string, value: string): void;
  repaint(name: string): void;
  appendLine(name: string, line: string): void;
  close(): void;
  wakeAfter(milliseconds: number): void;
  cancelWakeUp(): void;
  textSize(value: string, family: string, pixelHeight: number, weight: number,
           italic: boolean): TextCell;
  drawText(value: string, family: string, pixelHeight: number, weight: number, italic: boolean,
           ink: number, background: number, pixels: number, width: number,
           height: number): void;
}

interface ModuleOptions {
  wasmBinary?: Uint8Array;
  page?: Partial<PagePort>;
}

declare function createWindows(options: ModuleOptions): Promise<WindowsModule>;
declare function createModels(options?: ModuleOptions): Promise<ModelsModule>;

interface FontLayout {
  family: string;
  generic: string;
  weight: number;
  italic: boolean;
  pixelHeight: number;
  colour: string;
}

interface Rectangle {
  left: number;
  top: number;
  width: number;
  height: number;
}

type ControlKind =
  "PaintBox" | "Label" | "StaticText" | "Panel" | "RadioGroup" | "Button" | "Edit" | "Memo" |
  "ScrollBar";

interface ControlLayout extends Rectangle {
  kind: ControlKind;
  name: string;
  parent: string;
  caption: string;
  items: string[];
  itemPlaces: Rectangle[];
  columns: number;
  selected: number;
  font: FontLayout;
  background: string | null;
  bevel: "none" | "raised" | "raisedOuterAndInner";
  centred: boolean;
  picture: string;
  scroll: { minimum: number; maximum: number; position: number; smallStep: number;
            largeStep: number };
  tabIndex: number;
  chart: string;
}

interface WindowLayout {
  program: string;
  name: string;
  title: string;
  clientWidth: number;
  clientHeight: number;
  frameBorder: number;
  titleBarHeight: number;
  colour: string;
  font: FontLayout;
  defaultButton: string;
  initialFocus: string;
  pictureSize: number;
  controls: ControlLayout[];
  error?: string;
}

// A face a program page draws, as the page's data-faces gives it (web/tools/site_page.py).
interface PageFace {
  family: string;
  weight: number;
  style: string;
  generic: string;
}

// A text the module had rasterized, with its cell's size.
interface TextCell {
  text: string;
  family: string;
  weight: number;
  italic: boolean;
  pixelHeight: number;
  width: number;
  height: number;
}

// What a chart shows in words (web/modules/chart_descriptions.h).
interface ChartDescription {
  paintBox: string;
  summary: string;
  columns: string[];
  rows: string[][];
}

// What a program page offers: its window once shown, and the start's promise.
interface ProgramPage {
  page: import("./window/program_window.js").ProgramWindow | null;
  ready: Promise<unknown> | null;
}

interface Window {
  programPage?: ProgramPage;
  programPageModuleOptions?: ModuleOptions;
  selftest: import("./selftest/selftest_jobs.js").Selftest | null;
  selftestReady: Promise<boolean>;
}
