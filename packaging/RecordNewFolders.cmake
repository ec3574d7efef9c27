# The record of the folders installs made, which `uninstall` removes once they
# are empty. One line per folder: the DESTDIR of the install that made it
# (empty for a real install), a tab, the folder without DESTDIR, as the
# install manifest names it. Each destination has its own lines, so a staged
# install never adds to the record of the real one, nor the real one to a
# stage's.

# DESTDIR as the record keys it: without trailing slashes, so "/" is the real
# destination.
function(tq580_install_destination out)
  string(REGEX REPLACE "/+$" "" destdir "$ENV{DESTDIR}")
  set(${out} "${destdir}" PARENT_SCOPE)
endfunction()

# The folders recorded for `destdir` into out_mine; every other destination's
# line, as it is, into out_others while its folder still exists (a stage that
# was deleted has nothing left to remove). Lines without a destination, from
# before the record had one, say nothing sure and are dropped.
function(tq580_read_folder_record record destdir out_mine out_others)
  set(mine)
  set(others)
  if(EXISTS "${record}")
    file(STRINGS "${record}" lines)
    foreach(line IN LISTS lines)
      # An empty group leaves CMAKE_MATCH_1 unset: the real destination.
      if(NOT line MATCHES "^([^\t]*)\t(/.*)$")
        continue()
      endif()
      set(line_destdir "${CMAKE_MATCH_1}")
      set(folder "${CMAKE_MATCH_2}")
      if(line_destdir STREQUAL destdir)
        list(APPEND mine "${folder}")
      elseif(IS_DIRECTORY "${line_destdir}${folder}")
        list(APPEND others "${line}")
      endif()
    endforeach()
  endif()
  set(${out_mine} "${mine}" PARENT_SCOPE)
  set(${out_others} "${others}" PARENT_SCOPE)
endfunction()

# Writes the record: `folders` for `destdir`, the `others` lines unchanged.
# Nothing left: no record.
function(tq580_write_folder_record record destdir folders others)
  set(lines ${others})
  foreach(folder IN LISTS folders)
    list(APPEND lines "${destdir}\t${folder}")
  endforeach()
  if(lines)
    list(JOIN lines "\n" text)
    file(WRITE "${record}" "${text}\n")
  else()
    file(REMOVE "${record}")
  endif()
endfunction()

# Of the given folders, those that do not exist yet under DESTDIR, with their
# missing parents, parents last.
function(tq580_missing_folders out)
  tq580_install_destination(destdir)
  set(missing)
  foreach(folder IN LISTS ARGN)
    while(NOT EXISTS "${destdir}${folder}" AND NOT IS_SYMLINK "${destdir}${folder}")
      list(APPEND missing "${folder}")
      get_filename_component(parent "${folder}" DIRECTORY)
      if(parent STREQUAL folder OR parent STREQUAL "")
        break()
      endif()
      set(folder "${parent}")
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES missing)
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

# Adds the given folders, which this install made, to the record of its
# destination. Folders an earlier install to the same destination recorded
# stay while they exist: a second install over the first finds them there,
# and they are still the first one's.
function(tq580_record_new_folders record)
  tq580_install_destination(destdir)
  tq580_read_folder_record("${record}" "${destdir}" recorded others)
  set(folders)
  foreach(folder IN LISTS recorded)
    if(IS_DIRECTORY "${destdir}${folder}")
      list(APPEND folders "${folder}")
    endif()
  endforeach()
  list(APPEND folders ${ARGN})
  list(REMOVE_DUPLICATES folders)
  tq580_write_folder_record("${record}" "${destdir}" "${folders}" "${others}")
endfunction()
