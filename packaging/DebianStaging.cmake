# Run by CPack after staging, before the package is made: names the tools the
# package needs that are missing, warns when the tree has changes no commit
# holds, and adds the changelog in Debian's compressed form.
# Without dpkg-shlibdeps CPack would quietly leave the libraries out of Depends.
cmake_policy(SET CMP0109 NEW)
set(missing)
foreach(entry IN ITEMS "dpkg-shlibdeps|dpkg-dev" "file|file" "gzip|gzip")
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 tool)
  list(GET parts 1 package)
  find_program(tool_path_${tool} ${tool})
  if(NOT tool_path_${tool})
    list(APPEND missing "${tool} (Debian package ${package})")
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " text)
  message(FATAL_ERROR "The Debian package needs: ${text}")
endif()

execute_process(COMMAND git -C "${CPACK_TQ580_SOURCE_DIR}" status --porcelain
  OUTPUT_VARIABLE changes RESULT_VARIABLE git_result ERROR_QUIET)
if(git_result EQUAL 0 AND NOT changes STREQUAL "")
  string(REGEX MATCHALL "[^\n]+" changed "${changes}")
  list(LENGTH changed count)
  message(WARNING "Packaging uncommitted changes (files changed or new: ${count}): "
    "the package's version ${CPACK_PACKAGE_VERSION} does not describe them.")
endif()

if(NOT EXISTS "${CPACK_TQ580_CHANGELOG}")
  message(FATAL_ERROR "${CPACK_TQ580_CHANGELOG} is missing: build before packaging.")
endif()
set(doc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TQ580_DOC_DIR}")
file(MAKE_DIRECTORY "${doc}")
# -n: no name or time in the header, so the same changelog makes the same file.
execute_process(COMMAND "${tool_path_gzip}" -9nc "${CPACK_TQ580_CHANGELOG}"
  OUTPUT_FILE "${doc}/changelog.gz" RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip of ${CPACK_TQ580_CHANGELOG} failed")
endif()
file(CHMOD "${doc}/changelog.gz" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
