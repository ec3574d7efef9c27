# Writes the files that name this release: the AppStream metadata, the
# copyright file and the Debian changelog. One date serves all three: that of
# SOURCE_DATE_EPOCH when set, else of the source's last commit, else now, so a
# package built twice from one commit is the same.
#   cmake -DSETTINGS=<ReleaseSettings.cmake> -DOUTPUT_DIR=<folder> -P ReleaseFiles.cmake
include("${SETTINGS}")

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${TQ580_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_result ERROR_QUIET)
  if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
  endif()
endif()
# string(TIMESTAMP) takes SOURCE_DATE_EPOCH when it is set.
string(TIMESTAMP TQ580_RELEASE_DAY "%Y-%m-%d" UTC)
string(TIMESTAMP TQ580_RELEASE_YEAR "%Y" UTC)
string(TIMESTAMP TQ580_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

configure_file("${TQ580_SOURCE_DIR}/packaging/debian/copyright.in" "${OUTPUT_DIR}/copyright" @ONLY)
configure_file("${TQ580_SOURCE_DIR}/packaging/debian/changelog.in" "${OUTPUT_DIR}/changelog" @ONLY)

# The metadata is XML: its texts are escaped.
foreach(name IN ITEMS TQ580_HOMEPAGE TQ580_LICENSE TQ580_RELEASE_SUMMARY)
  string(REPLACE "&" "&amp;" text "${${name}}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" ${name} "${text}")
endforeach()
# The model lines are the model table's: kept for the build's generator.
set(MODALIASES "@MODALIASES@")
configure_file("${TQ580_SOURCE_DIR}/packaging/org.tq580.TQ580.metainfo.xml.in"
  "${OUTPUT_DIR}/org.tq580.TQ580.metainfo.xml" @ONLY)
