# The layers of one library's folders, checked when the build is configured.
#
# suite_check_folder_layers(ROOT folder LAYERS f1 f2 ... [ABOVE f ...])
#
# LAYERS lists ROOT's subfolders bottom-up: a file in one may include from its own folder and from
# those listed before it, never from one listed after it. The ABOVE folders may include from every
# layer and from one another. An unlisted subfolder fails the check, so that a new folder takes
# its place in the order on purpose.

function(suite_check_folder_layers)
  cmake_parse_arguments(ARG "" "ROOT" "LAYERS;ABOVE" ${ARGN})
  set(root_dir ${CMAKE_SOURCE_DIR}/${ARG_ROOT})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${root_dir} ${root_dir}/*)
  set(faults "")
  foreach(child ${children})
    if(IS_DIRECTORY ${root_dir}/${child} AND NOT child IN_LIST ARG_LAYERS
       AND NOT child IN_LIST ARG_ABOVE)
      file(GLOB_RECURSE sources ${root_dir}/${child}/*.h ${root_dir}/${child}/*.cpp)
      if(sources)
        list(APPEND faults "${ARG_ROOT}/${child}/ has no place in the layers")
      endif()
    endif()
  endforeach()
  set(rank 0)
  foreach(folder ${ARG_LAYERS})
    file(GLOB_RECURSE sources ${root_dir}/${folder}/*.h ${root_dir}/${folder}/*.cpp)
    foreach(source ${sources})
      file(STRINGS ${source} includes REGEX "^#include \"${ARG_ROOT}/[a-z_]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"${ARG_ROOT}/([a-z_]+)/.*" "\\1" included "${line}")
        list(FIND ARG_LAYERS ${included} included_rank)
        if(included_rank GREATER rank OR included IN_LIST ARG_ABOVE)
          file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
          list(APPEND faults "${relative} includes ${ARG_ROOT}/${included}/, a layer above its own")
        endif()
      endforeach()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The layers of ${ARG_ROOT}/ are broken:\n  ${text}")
  endif()
endfunction()
