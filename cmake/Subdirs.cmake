# Adds every child folder of DIR that has a CMakeLists.txt, so each area owns its own list.
function(pairpath_add_child_dirs dir)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}/${child} AND EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt
       AND NOT ${dir}/${child} IN_LIST PAIRPATH_SKIP_DIRS)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()
