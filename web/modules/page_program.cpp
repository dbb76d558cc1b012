/*
 * Hands the page's events to the run control and reports whether the page now has a job to
 * advance.
 */
#include "web/modules/page_program.h"

namespace ct::web {

EnterPressed PageProgram::enter(std::string_view focused) {
  const bool pressedAButton = !layout().enterButton(focused).empty();
  return {pressedAButton, hand(EnterKey(focused))};
}

bool PageProgram::lessonAction(std::size_t index) {
  const LessonActions lesson = control().lessonActions();
  if (index >= lesson.actions.size()) return false;
  return hand(lesson.actions[index].event);
}

std::vector<bool> PageProgram::lessonActionsTaken() const {
  std::vector<bool> taken;
  for (const LessonAction& action : control().lessonActions().actions)
    taken.push_back(control().takes(action.event));
  return taken;
}

bool PageProgram::hand(const WindowEvent& event) {
  // Handled first, because the answer describes the state the event leaves: an event that changes
  // nothing still gives true while an earlier job waits to be advanced.
  control().handle(event);
  return jobToAdvance();
}

}  // namespace ct::web
