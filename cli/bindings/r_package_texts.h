// The R package's texts that its models and their settings make: each model's functions with
// their settings as named arguments, the NAMESPACE that exports them, and a help page per
// function listing what each argument is, allows and stands at unless given. Written at build
// time into the package's copy in the build tree, so that nothing of a model or a setting is
// written again by hand in the package.
#pragma once

#include <string>
#include <vector>

namespace ct::bindings {

struct PackageFile {
  std::string path;  // within the package: "R/models.R", "man/clarvel_report.Rd"
  std::string text;
};

std::vector<PackageFile> RPackageTexts();

}  // namespace ct::bindings
