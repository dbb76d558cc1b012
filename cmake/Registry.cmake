# The registry's functions: ct_model and ct_program each add one line to the lists that every
# CMake file reads (CT_MODELS, CT_PROGRAMS and each one's fields, CT_MODEL_<name>_TOOL, ...),
# and ct_write_registry writes the C++ registry of the models (registry/models.h in the build
# tree: each job set's header and the list of their types), which the C++ front ends read.

# ct_model(NAME TOOL PACKAGE JOB_SET HEADER): the model NAME (as the pages name it), its tool's
# program name, its package's folder (whose job set library is ct_<package>_job_set), the type
# of its job set and the header that declares it.
function(ct_model name tool package type header)
  set_property(GLOBAL APPEND PROPERTY CT_MODELS ${name})
  set_property(GLOBAL PROPERTY CT_MODEL_${name}_TOOL ${tool})
  set_property(GLOBAL PROPERTY CT_MODEL_${name}_PACKAGE ${package})
  set_property(GLOBAL PROPERTY CT_MODEL_${name}_TYPE ${type})
  set_property(GLOBAL PROPERTY CT_MODEL_${name}_HEADER ${header})
endfunction()

# ct_program(NAME TITLE PACKAGE GUIDE): the program NAME (its executable and its page), its
# title, its model's package and its guide.
function(ct_program name title package guide)
  set_property(GLOBAL APPEND PROPERTY CT_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY CT_PROGRAM_${name}_TITLE ${title})
  set_property(GLOBAL PROPERTY CT_PROGRAM_${name}_PACKAGE ${package})
  set_property(GLOBAL PROPERTY CT_PROGRAM_${name}_GUIDE ${guide})
endfunction()

# The packages of the models and programs, each once, in the registry's order.
function(ct_registry_packages var)
  get_property(models GLOBAL PROPERTY CT_MODELS)
  get_property(programs GLOBAL PROPERTY CT_PROGRAMS)
  set(packages)
  foreach(model IN LISTS models)
    get_property(package GLOBAL PROPERTY CT_MODEL_${model}_PACKAGE)
    list(APPEND packages ${package})
  endforeach()
  foreach(program IN LISTS programs)
    get_property(package GLOBAL PROPERTY CT_PROGRAM_${program}_PACKAGE)
    list(APPEND packages ${package})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  set(${var} "${packages}" PARENT_SCOPE)
endfunction()

# A program's menu and icon name: org.clarveltamsel.<title>.
function(ct_program_app_id var program)
  get_property(title GLOBAL PROPERTY CT_PROGRAM_${program}_TITLE)
  set(${var} "org.clarveltamsel.${title}" PARENT_SCOPE)
endfunction()

# A field of a model or a program: ct_registry_field(VAR MODEL clarvel TOOL).
function(ct_registry_field var kind name field)
  get_property(value GLOBAL PROPERTY CT_${kind}_${name}_${field})
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

function(ct_registry_list var kind)
  get_property(value GLOBAL PROPERTY CT_${kind}S)
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# The C++ registry of the models, and a library that offers it with every job set linked.
function(ct_write_registry)
  ct_registry_list(models MODEL)
  set(includes "")
  set(types "")
  set(checks "")
  set(libraries "")
  foreach(model IN LISTS models)
    ct_registry_field(header MODEL ${model} HEADER)
    ct_registry_field(type MODEL ${model} TYPE)
    ct_registry_field(tool MODEL ${model} TOOL)
    ct_registry_field(package MODEL ${model} PACKAGE)
    string(APPEND includes "#include \"${header}\"\n")
    if(types)
      string(APPEND types ",\n                          ")
    endif()
    string(APPEND types "${type}")
    string(APPEND checks "static_assert(${type}::kName == \"${model}\" && ${type}::kProgram == \"${tool}\",\n"
      "              \"the registry's line of ${model} names its job set's own name and tool\");\n")
    list(APPEND libraries ct_${package}_job_set)
  endforeach()
  set(out "${CMAKE_BINARY_DIR}/generated-registry/registry/models.h")
  file(CONFIGURE OUTPUT "${out}" CONTENT [[
// The models every front end offers, in the registry's order: made by the build from
// registry/CMakeLists.txt, one line there per model.
#pragma once

@includes@
#include "registry/model_list.h"

namespace ct::registry {

using Models = ModelList<@types@>;

}  // namespace ct::registry

@checks@]] @ONLY)
  ct_registry_list(programs PROGRAM)
  set(program_rows "")
  foreach(program IN LISTS programs)
    ct_registry_field(title PROGRAM ${program} TITLE)
    ct_registry_field(guide PROGRAM ${program} GUIDE)
    string(APPEND program_rows "    {\"${program}\", \"${title}\", \"${guide}\"},\n")
  endforeach()
  list(LENGTH programs program_count)
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated-registry/registry/programs.h" CONTENT [[
// The programs, in the registry's order: made by the build from registry/CMakeLists.txt, one
// line there per program.
#pragma once

#include <array>
#include <string_view>

namespace ct::registry {

struct Program {
  std::string_view name;   // its executable and its page: "clarvel"
  std::string_view title;  // "Clarvel"
  std::string_view guide;  // "guide-clarvel"
};

inline constexpr std::array<Program, @program_count@> kPrograms{{
@program_rows@}};

// The program of that name; null for any other.
constexpr const Program* ProgramNamed(std::string_view name) {
  for (const Program& program : kPrograms) {
    if (program.name == name) return &program;
  }
  return nullptr;
}

}  // namespace ct::registry
]] @ONLY)
  add_library(ct_registry INTERFACE model_list.h)
  target_include_directories(ct_registry INTERFACE "${CMAKE_BINARY_DIR}/generated-registry")
  target_link_libraries(ct_registry INTERFACE ${libraries})
endfunction()
