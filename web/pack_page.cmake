# cmake -DPAGE=dir -DNODE=node -DPACK=web/pack.js -P pack_page.cmake: writes file_sizes.json (the
# raw sizes the loading bar counts against) and a brotli and a gzip copy of every file the page
# loads.
set(sized pairpath.js pairpath.wasm pairpath.data)
# Fetched later (each mode's answers on its first use) or before the bar shows.
set(unsized index.html loader.js page.css sound_unlock.js manifest.json AnswerDataM.txt
            AnswerDataB.txt AnswerDataS.txt)
set(entries)
set(paths)
foreach(f ${sized} ${unsized})
  if(NOT EXISTS ${PAGE}/${f})
    message(FATAL_ERROR "the page has no ${f}")
  endif()
  list(APPEND paths ${PAGE}/${f})
endforeach()
foreach(f ${sized})
  file(SIZE ${PAGE}/${f} size)
  list(APPEND entries "\"${f}\": ${size}")
endforeach()
execute_process(COMMAND ${NODE} ${PACK} ${paths} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "packing the page's files failed")
endif()
list(JOIN entries ",\n  " body)
file(WRITE ${PAGE}/file_sizes.json "{\n  ${body}\n}\n")
