# cmake -DPAGE=dir -P pack_page.cmake: writes file_sizes.json (the raw sizes the loading bar
# counts against) and a gzip copy of every file the page loads.
set(files index.html loader.js page.css sound_unlock.js manifest.json pairpath.js pairpath.wasm
          pairpath.data)
set(entries)
foreach(f ${files})
  if(NOT EXISTS ${PAGE}/${f})
    message(FATAL_ERROR "the page has no ${f}")
  endif()
  file(SIZE ${PAGE}/${f} size)
  list(APPEND entries "\"${f}\": ${size}")
  execute_process(COMMAND gzip -9 -n -k -f ${PAGE}/${f} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "gzip failed on ${f}")
  endif()
endforeach()
list(JOIN entries ",\n  " body)
file(WRITE ${PAGE}/file_sizes.json "{\n  ${body}\n}\n")
