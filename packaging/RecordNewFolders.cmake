# Included by the install before anything is in place. Adds to the record file
# each given folder that does not exist yet under DESTDIR, with its missing
# parents, so that `uninstall` removes only folders an install made. Like the
# install manifest, the record names folders without DESTDIR. Folders an
# earlier install recorded stay while they exist: a second install over the
# first finds them there, and they are still the first one's.
function(tq580_record_new_folders record)
  set(destdir "$ENV{DESTDIR}")
  set(new_folders)
  if(EXISTS "${record}")
    file(STRINGS "${record}" recorded)
    foreach(folder IN LISTS recorded)
      if(IS_DIRECTORY "${destdir}${folder}")
        list(APPEND new_folders "${folder}")
      endif()
    endforeach()
  endif()
  foreach(folder IN LISTS ARGN)
    while(NOT EXISTS "${destdir}${folder}" AND NOT IS_SYMLINK "${destdir}${folder}")
      list(APPEND new_folders "${folder}")
      get_filename_component(parent "${folder}" DIRECTORY)
      if(parent STREQUAL folder OR parent STREQUAL "")
        break()
      endif()
      set(folder "${parent}")
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES new_folders)
  list(JOIN new_folders "\n" text)
  file(WRITE "${record}" "${text}\n")
endfunction()
