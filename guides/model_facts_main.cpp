// Prints the models' facts (model_facts.h) as one JSON object, for the build step that fills
// the guides and the models' descriptions, and for the claims' checks.
#include <cstdio>
#include <string>

#include "guides/model_facts.h"

int main() {
  const std::string json = ct::guides::ModelFacts().dump(2) + "\n";
  if (std::fputs(json.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("model_facts: writing the facts");
    return 1;
  }
  return 0;
}
