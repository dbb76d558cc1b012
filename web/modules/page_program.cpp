#include "web/modules/page_program.h"

namespace ct::web {

EnterPressed PageProgram::enter(std::string_view focused) {
  const bool pressedAButton = !layout().enterButton(focused).empty();
  return {pressedAButton, hand(EnterKey(focused))};
}

bool PageProgram::hand(const WindowEvent& event) {
  const bool before = jobInSlices();
  control().handle(event);
  return !before && jobInSlices();
}

}  // namespace ct::web
