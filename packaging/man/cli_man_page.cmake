# Writes the gzipped manual page of a command-line tool from its own --help, --version and
# `merge --help`, so the page lists exactly the options the installed tool takes.
#   cmake -DPROGRAM=<tool> -DINCLUDE=<page>.h2m -DOUTPUT=<page>.1.gz -P cli_man_page.cmake
# (INCLUDE empty: the page has the help's sections alone.)
foreach(name PROGRAM INCLUDE OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "cli_man_page.cmake: ${name} is not given")
  endif()
endforeach()

execute_process(COMMAND "${PROGRAM}" merge --help
  OUTPUT_VARIABLE merge_help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} merge --help failed: ${status}")
endif()

# The merge subcommand's help, shown as it is printed: roff escapes for backslashes and
# hyphens, and no line may start with a control character.
string(REPLACE "\\" "\\e" merge_help "${merge_help}")
string(REPLACE "-" "\\-" merge_help "${merge_help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" merge_help "${merge_help}")

set(sections "")
if(INCLUDE)
  file(READ "${INCLUDE}" sections)
endif()
set(work "${OUTPUT}.work")
file(WRITE "${work}.h2m" "${sections}\n[MERGING SHARDS]\n.nf\n${merge_help}.fi\n")

execute_process(COMMAND help2man --no-info --section=1 --include=${work}.h2m
    --output=${work}.1 "${PROGRAM}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM}: ${status}")
endif()
# -n: no name or time stamp in the archive, so the same page gives the same bytes.
execute_process(COMMAND gzip -9nc "${work}.1" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${work}.1: ${status}")
endif()
file(REMOVE "${work}.h2m" "${work}.1")
