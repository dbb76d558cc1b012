// Writes the R package's texts made from the models (r_package_texts.h) into the package's
// copy named on the command line; exit status 1 with one line where a file cannot be written.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cli/bindings/r_package_texts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: r_package_texts PACKAGE_DIR\n");
    return 2;
  }
  for (const ct::bindings::PackageFile& file : ct::bindings::RPackageTexts()) {
    const std::filesystem::path path = std::filesystem::path(argv[1]) / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << file.text;
    out.close();
    if (!out) {
      std::fprintf(stderr, "r_package_texts: %s cannot be written\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
