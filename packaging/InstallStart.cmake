# Included by the install before anything is in place:
# - an install whose build is incomplete stops, naming what is missing;
# - the udev rule goes in first, so a rules folder that cannot be written fails
#   the install with nothing else installed (the folders made for it removed);
# - the folders the install will make are recorded for `uninstall`.
# Settings: TQ580_BUILT_FILES (what the install copies from the build),
# TQ580_BUILD_DIR, TQ580_UDEV_RULE (the built rule), TQ580_UDEV_RULES_DIR
# (empty: chosen by the prefix), TQ580_INSTALL_FOLDERS (below the prefix).
include("${CMAKE_CURRENT_LIST_DIR}/RecordNewFolders.cmake")

set(unbuilt)
foreach(file IN LISTS TQ580_BUILT_FILES)
  if(NOT EXISTS "${file}")
    list(APPEND unbuilt "${file}")
  endif()
endforeach()
if(unbuilt)
  list(JOIN unbuilt "\n  " text)
  message(FATAL_ERROR "Nothing was installed: the build lacks\n  ${text}\n"
    "Build first: cmake --build ${TQ580_BUILD_DIR}")
endif()

# An install with --prefix /usr (or CPack's) gets the system's own rules folder.
set(udev_dir "${TQ580_UDEV_RULES_DIR}")
if(NOT udev_dir)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(udev_dir lib/udev/rules.d)
  else()
    set(udev_dir /etc/udev/rules.d)
  endif()
endif()
if(NOT IS_ABSOLUTE "${udev_dir}")
  set(udev_dir "${CMAKE_INSTALL_PREFIX}/${udev_dir}")
endif()
set(folders "${udev_dir}")
foreach(folder IN LISTS TQ580_INSTALL_FOLDERS)
  list(APPEND folders "${CMAKE_INSTALL_PREFIX}/${folder}")
endforeach()
tq580_install_destination(destdir)
tq580_missing_folders(new_folders ${folders})
tq580_missing_folders(new_rule_folders "${udev_dir}")

get_filename_component(rule_name "${TQ580_UDEV_RULE}" NAME)
set(rule "${udev_dir}/${rule_name}")
message(STATUS "Installing: ${destdir}${rule}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E make_directory "${destdir}${udev_dir}"
  RESULT_VARIABLE failure ERROR_VARIABLE why ERROR_STRIP_TRAILING_WHITESPACE)
if(failure EQUAL 0)
  file(COPY_FILE "${TQ580_UDEV_RULE}" "${destdir}${rule}" RESULT failure)
  set(why "${failure}")
endif()
if(NOT failure EQUAL 0)
  # Deepest first: each made folder goes once it is empty.
  foreach(folder IN LISTS new_rule_folders)
    file(GLOB entries LIST_DIRECTORIES true "${destdir}${folder}/*" "${destdir}${folder}/.*")
    if(IS_DIRECTORY "${destdir}${folder}" AND NOT entries)
      file(REMOVE_RECURSE "${destdir}${folder}")
    endif()
  endforeach()
  message(FATAL_ERROR "Nothing was installed: the udev rule cannot go into "
    "${destdir}${udev_dir} (${why}). Run as the user who may write there (e.g. with sudo), "
    "or choose the folder with -DTQ580_UDEV_RULES_DIR=...")
endif()
file(CHMOD "${destdir}${rule}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${rule}")

set(record "${TQ580_BUILD_DIR}/install_folders.txt")
if(CMAKE_INSTALL_COMPONENT)
  set(record "${TQ580_BUILD_DIR}/install_folders_${CMAKE_INSTALL_COMPONENT}.txt")
endif()
tq580_record_new_folders("${record}" ${new_folders})
