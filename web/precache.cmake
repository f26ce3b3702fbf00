# cmake -DPAGE=dir -DTEMPLATE=service_worker.js.in -P precache.cmake: writes the page's worker
# (service_worker.js) with the list of every file in the page folder and its SHA-256, and a build
# id made from that list and the worker's code. Compressed copies are the server's business, and the worker is not one
# of its own files. Runs last: a file added to the folder after it would be missing offline.
file(GLOB names LIST_DIRECTORIES false RELATIVE ${PAGE} ${PAGE}/*)
list(SORT names)
set(entries)
foreach(name ${names})
  # backend.json is the play log's settings, rewritten after the build (scripts/web.sh): always
  # from the network.
  if(name MATCHES "\\.(gz|br)$" OR name MATCHES "^\\." OR name STREQUAL "service_worker.js"
     OR name STREQUAL "backend.json")
    continue()
  endif()
  if(NOT name MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "the page folder holds a file the worker cannot list: ${name}")
  endif()
  file(SHA256 ${PAGE}/${name} hash)
  list(APPEND entries "  \"${name}\": \"${hash}\"")
endforeach()
list(JOIN entries ",\n" body)
set(PAIRPATH_FILES "{\n${body},\n}")
# The worker's own code counts too: a changed worker is a new build with a cache of its own.
file(READ ${TEMPLATE} worker_code)
string(SHA256 build_hash "${PAIRPATH_FILES}${worker_code}")
string(SUBSTRING ${build_hash} 0 16 PAIRPATH_BUILD)
configure_file(${TEMPLATE} ${PAGE}/service_worker.js @ONLY)
