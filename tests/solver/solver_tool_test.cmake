# Runs the solver commands of pairpath-dev and compares their output with pinned values: a change
# of the random draws or of the search order shows here.
function(expect_output name want)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: stdout was\n${out}\nwanted it to hold\n${want}")
  endif()
endfunction()

# The bench boards come from the random draws; their node totals from the search.
expect_output(bench "Nodes searched: 150871\n" bench)
expect_output(bench-recursive "Nodes searched: 150922\n" bench --recursive)

expect_output(random-board-block77
"9|9|0,0,0,0,0,0,0,0,0,0,34,8,6,36,32,18,25,0,0,26,16,-1,-1,2,-1,25,0,0,20,33,20,-1,32,37,27,0,0,26,34,6,34,4,25,-1,0,0,25,-1,18,36,8,22,8,0,0,37,33,35,4,16,22,22,0,0,35,27,-1,22,8,2,34,0,0,0,0,0,0,0,0,0,0\n"
  random-board --mode block77 --seed 5)

# Every field of solve, stack form then recursive form, for each pinned board.
file(STRINGS ${PINNED}/solve_boards.txt boards)
set(got "")
foreach(board ${boards})
  foreach(form "" "--recursive")
    execute_process(COMMAND ${TOOL} solve ${form} "${board}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "solve ${form} ${board}: exit ${rc}")
    endif()
    string(APPEND got "${out}")
  endforeach()
endforeach()
file(READ ${PINNED}/solve_output.txt want)
if(NOT got STREQUAL want)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/solve_output.txt "${got}")
  message(FATAL_ERROR "solve output differs from ${PINNED}/solve_output.txt; "
                      "see ${CMAKE_CURRENT_BINARY_DIR}/solve_output.txt")
endif()
