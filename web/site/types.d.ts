// What the site's scripts find beside them, for the type check: the modules emscripten makes
// (windows.js, models.js, reports.js, loaded by script elements of their own), the npm
// packages the bundles hold, the window layouts the windows module gives as JSON
// (web/modules/layout_json.cpp), and what a page
// offers on `window` to the browser tests and to its other scripts. What the windows module
// calls on its page, PagePort, is made at build time from web/modules/page_port.h
// (page_port.d.ts in the build tree, which the type check reads too).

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
  _ct_page_lesson_action(index: number): number;
  _ct_page_pick_pace(milliseconds: number): number;
  _ct_page_pace(): number;
}

// A presenter view's figure (web/modules/presenter_figures.h).
interface PresenterFigure {
  title: string;
  kind: "levelBars" | "levelStack" | "levelDots" | "categoryBars" | "periodLines";
  placesLabel: string;
  places: string[];
  valueLabel: string;
  low: number | null;
  high: number | null;
  series: { label: string; colour: string; values: (number | null)[]; faint: boolean }[];
  note: string;
}

type ModelsModule = EmscriptenModule;

interface ModuleOptions {
  wasmBinary?: Uint8Array;
  page?: Partial<PagePort>;
}

declare function createWindows(options: ModuleOptions): Promise<WindowsModule>;
declare function createModels(options?: ModuleOptions): Promise<ModelsModule>;
declare function createReports(options?: ModuleOptions): Promise<EmscriptenModule>;

// Observable Plot, typed here as any: its own types need d3's, which the set-up does not install.
declare module "@observablehq/plot";

// qrcode-generator: what the Share control uses of it.
declare module "qrcode-generator" {
  interface QrCode {
    addData(data: string, mode?: string): void;
    make(): void;
    getModuleCount(): number;
    isDark(row: number, column: number): boolean;
  }
  export default function qrcode(typeNumber: number, errorCorrectionLevel: string): QrCode;
}

// The service's figures (the reports module's JSON): means with their 95 % intervals by x, or
// a histogram's bars, or a note that a report cannot give them.
interface MeanPoint {
  label: string;
  x: number;
  mean: number | null;
  ci95: number | null;
  n: number;
  facet?: string;
}

interface HistogramBar {
  label: string;
  from: number;
  below: number;
  count: number;
}

// A plot as the service makes it: its words (title, axes, the x and facets' names in its data
// table) with its numbers.
interface ServiceFigure {
  name: string;
  title: string;
  x_label: string;
  y_label: string;
  x_name: string;
  facet_name: string;
  note?: string;
  means?: MeanPoint[];
  histogram?: HistogramBar[];
  target?: number;
  differences?: boolean;
  unavailable?: boolean;
}

// What a figure of the experiment page shows: means, a histogram or a note alone.
interface DataTable {
  columns: string[];
  rows: (string | number | null)[][];
}

interface MeansContent {
  kind: "means";
  title: string;
  note: string;
  xLabel: string;
  yLabel: string;
  labels: string[];
  rows: MeanPoint[];
  xTicks?: number[];
  xDomain?: number[];
  spread: number;
  target?: number;
  facet: boolean;
  facets: string[];
  zeroRule?: boolean;
  table: DataTable;
}

interface HistogramContent {
  kind: "histogram";
  title: string;
  note?: string;
  xLabel: string;
  yLabel: string;
  labels: string[];
  rows: HistogramBar[];
  table: DataTable;
}

interface NoteContent {
  kind?: undefined;
  title: string;
  note: string;
}

type PlotContent = MeansContent | HistogramContent | NoteContent;

// A plot Observable Plot drew: its picture, with its scales and legends.
interface PlotPicture extends SVGSVGElement {
  scale(name: "color"): { domain: unknown[]; range: string[] };
  legend(name: "color", options: object): Element;
}

// An experiment's plan as the service reads it from a request: each setting's values as
// given, the combinations' records of their settings, the jobs, seed, comparison and precision; or a refusal.
interface ExperimentPlan {
  error?: string;
  model: string;
  command: string;
  texts: Record<string, string>;
  combinations: { settings: unknown }[];
  jobs: number;
  seed: string | null;
  compare: boolean;
  precision: string | null;
  statistic: string | null;
}

// What the experiment page offers the browser tests and its Share control.
interface ExperimentPage {
  ready: Promise<unknown>;
  presenter: import("./experiment/presenter_view.js").ExperimentPresenter;
  whenEnded(): Promise<void>;
  facts(): ExperimentFacts | null;
  workersWarm(): Promise<void>;
  stop(): void;
  intervalFactorsDigest(lowest: number, highest: number): string;
  address(): string | null;
}

interface ExperimentFacts {
  done: number;
  total: number;
  workers: number;
  workersUsed: number;
  seconds: number | null;
  reportMs: number | null;
}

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

// What a program page's address and the controls beside its window are made from (the
// layout's "page", web/modules/page_address.h).
interface PageLayout {
  settings: { radioGroup: string; field: string; names: string[] }[];
  seed: string;
  pace: { field: string; paces: { name: string; caption: string; milliseconds: number }[];
          standard: string };
  lesson: { actions: { caption: string; does: string }[]; paceUnit: string };
}

interface WindowLayout {
  page: PageLayout;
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

// What a chart shows in words (common/ui/chart_description.h).
interface ChartDescription {
  paintBox: string;
  summary: string;
  columns: string[];
  rows: string[][];
}

// What a program page offers: its window once shown, and the start's promise.
interface ProgramPage {
  page: import("./window/program_window.js").ProgramWindow | null;
  presenter?: import("./window/presenter.js").PresenterView | null;
  ready: Promise<unknown> | null;
}

// Focus options not yet in TypeScript's DOM types: the ring shown as after a key.
interface FocusOptions {
  focusVisible?: boolean;
}

interface Window {
  programPage?: ProgramPage;
  programPageModuleOptions?: ModuleOptions;
  selftest: import("./selftest/selftest_jobs.js").Selftest | null;
  selftestReady: Promise<boolean>;
  experimentPage?: ExperimentPage;
  printSheet?: { sheet: HTMLElement; update(): Promise<void> };
}

// The class server's views of a class (class/class_views.cpp): the activity, each group's
// pooled runs with the tools' large run, and the teacher's rows of students.
interface ClassSummary {
  n: number;
  mean: number | null;
  sd: number | null;
  ci95: number | null;
  min: number | null;
  max: number | null;
}

// A cell of Tamsel's averages: the observer's group and the period, each measure's value
// (null where no run recalled anything), and the runs that contributed.
interface RunAverageCell {
  group: number;
  period: number;
  runs: number;
  [measure: string]: number | null;
}

interface RunAverages {
  cells: RunAverageCell[];
}

interface LargeRunView {
  jobs: number;
  seed: number;
  counted: number;
  mean: number | null;
  ci95: number | null;
  command: string;
  figure: { kind: string; groups: RunAverages[] } | null;
}

interface ClassGroupView {
  name: string;
  settings: Record<string, string>;
  joined: number;
  submitted: number;
  values: number[];
  results: ClassSummary;
  predictions: ClassSummary;
  largeRun: LargeRunView | null;
  figure?: RunAverages;
}

interface ClassStudentRow {
  id: number;
  nickname: string;
  hidden: boolean;
  group: number;
  job: number;
  seed: string;
  prediction: number | null;
  submitted: boolean;
  removed: boolean;
  value: number | null;
}

interface StudentOwnView {
  student: number;
  code: string;
  activity: string;
  nickname: string;
  group: number;
  groupName: string;
  settings: Record<string, string>;
  seed: string;
  address: string;
  prediction: number | null;
  submitted: boolean;
  removed: boolean;
  value: number | null;
  token?: string;
}

interface ClassView {
  type: "class";
  version: number;
  code: string;
  state: "open" | "closed";
  expires: number;
  activity: { id: string; title: string; program: string; programTitle: string;
              statistic: string; unit: string; question: string };
  groups: ClassGroupView[];
  figure: string | null;
  figureNames: { measures: string[]; observed: string[] } | null;
  command: string | null;
  seed?: string;
  students?: ClassStudentRow[];
  you?: StudentOwnView | null;
}

interface ActivityOffer {
  id: string;
  title: string;
  about: string;
  program: string;
  programTitle: string;
  statistic: string;
  unit: string;
  fields: { field: string; values: string[] }[];
  groups: { name: string; settings: Record<string, string> }[];
  prediction: { question: string; allowed: string; low: number; high: number } | null;
  days: { standard: number; low: number; high: number };
}

// What the class pages offer the browser tests.
interface ClassPage {
  ready: Promise<unknown>;
  view(): ClassView | null;
  state(): string;
}

interface Window {
  classPage?: ClassPage;
}
