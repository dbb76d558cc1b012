// The browser module of the program pages (windows.js + windows.wasm): one program's window
// per page, its run control and canvases in WebAssembly, its controls in the page. The
// page's script (web/site/window_page.js) calls these through emscripten's ccall and hands
// every event of a control to the module by the control's name; the module calls back into
// the script through Module.page (page_port.h).
#pragma once

#include <cstdint>

extern "C" {

// The program's layout as JSON text (layout_json.h), with under "page" what its address and
// the controls beside the window are made from (page_address.h), or {"error":"..."}:
// "clarvel", "tamsel2" or "tamsel1". Valid until the next call.
const char* ct_page_layout(const char* program);

// Makes the program's window, its charts drawn at `scale` device pixels per box pixel. seed:
// decimal digits, or empty to reseed every job from the clock. Returns "" or an error text,
// valid until the next call.
const char* ct_page_open(const char* program, const char* seed, double scale);

// The window's creation: controls' initial states and the charts.
void ct_page_form_create();

// A click on a button or an item of a radio group; 1 when it began a job that the page
// advances with ct_page_advance until that reports its end.
int ct_page_click(const char* control);

// Enter with the focus on a control (its name; a radio item's is its group's): -1 when Enter
// is no button's there (in the log it is a new line), 1 when it began a job as a click does,
// else 0.
int ct_page_enter(const char* focused);

// The wake-up the timer asked for.
void ct_page_wake_up();

// At most `periods` more periods of the job: -1 once it has ended, -2 while it is held
// (until a lesson action goes on with it), else the milliseconds to wait before the next call.
double ct_page_advance(int periods);

// What the address asks of the window (page_address.h), from its keys and values as a JSON
// object: {"items": [{"radioGroup", "item"}], "pace": milliseconds or null, "refusals": [...]}.
// The page selects the items and picks the pace as a user would. Valid until the next call.
const char* ct_page_read_address(const char* keysAndValues);

// A lesson action beside the window, by its place among the layout's "page" actions; 1 when a
// job is to be advanced with ct_page_advance after it (begun, or gone on with), else 0.
int ct_page_lesson_action(int index);

// Whether the run control's state takes each lesson action now: "1" or "0" for each, in order.
// Valid until the next call.
const char* ct_page_lesson_taken();

// A pace picked beside the window, in milliseconds a period is held (0: the program's own);
// 1 or 0 as a lesson action's. ct_page_pace gives the pace in force.
int ct_page_pick_pace(int milliseconds);
int ct_page_pace();

// A paint box's picture: its first pixel (0xAARRGGBB), width and height in device pixels,
// as three 32-bit words; null for a name that is not a paint box.
const std::uint32_t* ct_page_picture(const char* paintBox);

// What each chart shows now, as JSON: [{"paintBox", "summary", "columns", "rows"}, ...] in the
// order of the window's paint boxes. Valid until the next call.
const char* ct_page_chart_descriptions();

// The job's numbers as a presenter view plots them (presenter_figures.h), as JSON: [{"title",
// "kind", "placesLabel", "places", "valueLabel", "low", "high", "series": [{"label", "colour",
// "values", "faint"}], "note"}, ...]. Valid until the next call.
const char* ct_page_presenter_figures();

// The charts drawn anew at another scale (the page moved to another screen, or zoomed).
void ct_page_set_scale(double scale);

// "" for a seed the page may open with (digits in the seed's range, or none), else the
// line that refuses it, in the seed setting's words. Valid until the next call.
const char* ct_page_seed_refusal(const char* seed);

// Where a paint box's picture stands in the client area, in device pixels at the scale in
// force: its left and top on the device pixel edges the canvas puts box pixel edges on, its
// width and height, as four 32-bit words; null for a name that is not a paint box.
const std::int32_t* ct_page_chart_place(const char* paintBox);

// A button's picture (picture_drawing.h) and its greyed twin (button_pictures.h) at `scale`
// device pixels per picture pixel: four 32-bit words, the first pixel of each (0xAARRGGBB,
// not premultiplied), their width and height; null for a button without a picture. Valid
// until the next call.
const std::uint32_t* ct_page_button_picture(const char* button, double scale);
}
