// The controls beside the window for a lesson: the program's actions (Start, Step, Hold,
// Continue, as the module names them; each hands the run control an event of its own), the
// pace a class can follow, and the presenter view. They stay usable while a job runs, when the
// window itself takes no input; each action is enabled where the run control's state takes it.

/**
 * @typedef {object} LessonHandlers
 * @property {(index: number) => void} action
 * @property {(milliseconds: number) => void} pace
 * @property {() => void} present
 */

export class LessonBar {
  /**
   * Fills `bar` (the page's toolbar beside the window) from the layout's "page".
   * @param {HTMLElement} bar
   * @param {PageLayout} page
   * @param {LessonHandlers} handlers
   */
  constructor(bar, page, handlers) {
    this.bar = bar;
    this.page = page;
    /** @type {HTMLButtonElement[]} */
    this.buttons = page.lesson.actions.map((action, index) => {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "lesson-action";
      button.textContent = action.caption;
      button.title = action.does;
      button.id = `lesson-action-${index}`;
      button.addEventListener("click", () => handlers.action(index));
      return button;
    });
    const label = document.createElement("label");
    label.className = "lesson-pace";
    this.select = document.createElement("select");
    this.select.id = "lesson-pace";
    for (const pace of page.pace.paces) {
      const option = document.createElement("option");
      option.value = String(pace.milliseconds);
      option.textContent = pace.milliseconds > 0 ? `${pace.caption} a ${page.lesson.paceUnit}`
        : `${pace.caption} pace`;
      this.select.append(option);
    }
    this.select.addEventListener("change", () => handlers.pace(Number(this.select.value)));
    label.append("Pace ", this.select);
    this.presentButton = document.createElement("button");
    this.presentButton.type = "button";
    this.presentButton.id = "present-button";
    this.presentButton.textContent = "Presenter view";
    this.presentButton.addEventListener("click", () => handlers.present());
    bar.replaceChildren(...this.buttons, label, this.presentButton);
    bar.hidden = false;
  }

  /**
   * The actions the run control takes now ("1" or "0" each) and the pace in force.
   * @param {string} taken
   * @param {number} pace
   */
  show(taken, pace) {
    this.buttons.forEach((button, index) => {
      button.disabled = taken[index] !== "1";
    });
    if (this.select.value !== String(pace)) this.select.value = String(pace);
  }
}
