// Hostile requests to the class server: what a browser may send it, read as the server reads
// it. The input's first byte names the reader (a class's start, a join, a prediction, a run,
// a live channel's opening, a join code, an Authorization header), its second the activity
// the request is read for; the rest is the request's text. A refusal is the server's answer
// to bad input; anything that escapes, and every crash, leak or undefined behaviour the
// sanitizers see, is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "class/activities.h"
#include "class/request_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ct::classroom;
  if (size < 2) return 0;
  const auto& activities = Activities();
  const Activity& activity = activities[data[1] % activities.size()];
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  switch (data[0] % 7) {
    case 0:
      ReadStart(text);
      break;
    case 1:
      ReadJoin(text);
      break;
    case 2:
      ReadPrediction(text, activity);
      break;
    case 3: {
      // A run read is read again as the server does, through the model's schema.
      const auto run = ReadSubmission(text, activity);
      if (run.ok()) activity.model->ReadSettings(run.value().settings);
      break;
    }
    case 4:
      ReadLive(text);
      break;
    case 5:
      ReadCode(text);
      Echoed(text);
      break;
    default:
      ReadBearer(text);
      ReadNumber(text, std::int64_t{1} << 53);
      break;
  }
  return 0;
}
