# pairpath_font_subset(<output>): a rule that writes <output>, a subset of IPA P Gothic holding
# every character the game can draw (printable ASCII and the characters of the sources under
# src/, where its texts live in both languages): the 6 MB font becomes about 60 kB. The browser
# build packs it into the page; the desktop build carries it for when the system has no font.
function(pairpath_font_subset output)
  find_file(PAIRPATH_SUBSET_SOURCE_FONT ipagp.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT PAIRPATH_SUBSET_SOURCE_FONT)
    message(FATAL_ERROR "the build needs IPA P Gothic (Debian package fonts-ipafont-gothic)")
  endif()
  find_program(PAIRPATH_HOST_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT PAIRPATH_HOST_PYTHON)
    message(FATAL_ERROR "the font subset needs Debian's python3 with python3-fonttools")
  endif()
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.txt)
  set(chars ${output}.characters.txt)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${PAIRPATH_HOST_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/font_characters.py ${chars}
            ${CMAKE_SOURCE_DIR}/src
    COMMAND ${PAIRPATH_HOST_PYTHON} -m fontTools.subset ${PAIRPATH_SUBSET_SOURCE_FONT}
            --text-file=${chars} --output-file=${output} --no-hinting --desubroutinize
    DEPENDS ${text_sources} ${CMAKE_SOURCE_DIR}/cmake/font_characters.py
            ${PAIRPATH_SUBSET_SOURCE_FONT}
    COMMENT "Font subset ${output}")
endfunction()
