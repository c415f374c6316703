# Writes the program's version header: the project's version and the commit it is built
# from. Run at every build; the header changes (and what includes it is rebuilt) only when
# the commit does.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P Version.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND commit "+changes")
  endif()
endif()
file(WRITE "${OUTPUT}.new"
  "#pragma once\n"
  "// Written at build time by cmake/Version.cmake.\n"
  "namespace build_version {\n"
  "inline constexpr const char* version = \"${VERSION}\";\n"
  "inline constexpr const char* commit = \"${commit}\";\n"
  "}  // namespace build_version\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
