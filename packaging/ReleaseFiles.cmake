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

# The licences Debian ships in /usr/share/common-licenses/, by SPDX id: the
# copyright file refers to their text there. Any other licence (BSD too:
# Debian's BSD file names its own holders) is named by its SPDX page.
set(common_licenses
  "GPL-1.0(-only|-or-later)? GPL-1"
  "GPL-2.0(-only|-or-later)? GPL-2"
  "GPL-3.0(-only|-or-later)? GPL-3"
  "LGPL-2.0(-only|-or-later)? LGPL-2"
  "LGPL-2.1(-only|-or-later)? LGPL-2.1"
  "LGPL-3.0(-only|-or-later)? LGPL-3"
  "GFDL-1.2(-[a-z-]+)? GFDL-1.2"
  "GFDL-1.3(-[a-z-]+)? GFDL-1.3"
  "Apache-2.0 Apache-2.0"
  "MPL-1.1 MPL-1.1"
  "MPL-2.0(-no-copyleft-exception)? MPL-2.0"
  "CC0-1.0 CC0-1.0"
  "Artistic-1.0-Perl Artistic")
# One stand-alone paragraph per licence the expression names (exceptions are
# named in the Files paragraph only), each saying where its text is.
string(REGEX REPLACE "([()])" " \\1 " spaced "${TQ580_LICENSE}")
string(STRIP "${spaced}" spaced)
string(REGEX REPLACE " +" ";" tokens "${spaced}")
set(licence_ids)
set(debian_tokens)
set(after_with FALSE)
foreach(token IN LISTS tokens)
  if(after_with)
    list(APPEND debian_tokens "${token} exception")
    set(after_with FALSE)
  elseif(token MATCHES "^(AND|OR|WITH)$")
    string(TOLOWER "${token}" operator)
    list(APPEND debian_tokens "${operator}")
    if(token STREQUAL "WITH")
      set(after_with TRUE)
    endif()
  elseif(token MATCHES "^[()]$")
    list(APPEND debian_tokens "${token}")
  else()
    list(APPEND debian_tokens "${token}")
    list(APPEND licence_ids "${token}")
  endif()
endforeach()
# The Files paragraph in the copyright format's words: "or", "and", "with ... exception".
list(JOIN debian_tokens " " TQ580_DEBIAN_LICENSE)
string(REPLACE "( " "(" TQ580_DEBIAN_LICENSE "${TQ580_DEBIAN_LICENSE}")
string(REPLACE " )" ")" TQ580_DEBIAN_LICENSE "${TQ580_DEBIAN_LICENSE}")
list(REMOVE_DUPLICATES licence_ids)
set(paragraphs)
foreach(id IN LISTS licence_ids)
  string(REGEX REPLACE "\\+$" "" spdx_page "${id}")  # "GPL-2.0+": the page of GPL-2.0
  if(id STREQUAL "LicenseRef-proprietary")
    set(text " All rights reserved. No licence has been granted.")
  else()
    set(text " The licence's full text: https://spdx.org/licenses/${spdx_page}.html")
    foreach(entry IN LISTS common_licenses)
      string(REPLACE " " ";" entry "${entry}")
      list(GET entry 0 spdx_id)
      list(GET entry 1 common_file)
      if(id MATCHES "^${spdx_id}\\+?$")
        set(text
          " On Debian systems the licence's full text is in /usr/share/common-licenses/${common_file}.")
        break()
      endif()
    endforeach()
  endif()
  list(APPEND paragraphs "License: ${id}\n${text}")
endforeach()
list(JOIN paragraphs "\n\n" TQ580_LICENSE_PARAGRAPHS)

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
