# Runs pairpath-dev on the 6x6 example board and checks its output and exit status.
set(STAGE "6|6|0,0,0,0,0,0,0,3,0,5,0,0,0,0,0,0,3,0,0,5,0,3,0,0,0,0,3,0,0,0,0,0,0,0,0,0")

function(expect_run name status want)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL status)
    message(FATAL_ERROR "${name}: exit ${rc}, wanted ${status}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  if(NOT "${out}" STREQUAL "${want}")
    message(FATAL_ERROR "${name}: stdout was\n${out}\nwanted\n${want}")
  endif()
  set(LAST_ERR "${err}" PARENT_SCOPE)
endfunction()

expect_run(pairs 0
"{\"origin\":{\"y\":1,\"x\":1},\"target\":{\"y\":2,\"x\":4},\"root\":[{\"y\":2,\"x\":1}]}
{\"origin\":{\"y\":1,\"x\":1},\"target\":{\"y\":4,\"x\":2},\"root\":[{\"y\":1,\"x\":2}]}
{\"origin\":{\"y\":2,\"x\":4},\"target\":{\"y\":3,\"x\":3},\"root\":[{\"y\":2,\"x\":3}]}
{\"origin\":{\"y\":2,\"x\":4},\"target\":{\"y\":4,\"x\":2},\"root\":[{\"y\":2,\"x\":2}]}
{\"origin\":{\"y\":3,\"x\":3},\"target\":{\"y\":4,\"x\":2},\"root\":[{\"y\":3,\"x\":2}]}
{\"origin\":{\"y\":1,\"x\":3},\"target\":{\"y\":3,\"x\":1},\"root\":[{\"y\":1,\"x\":2},{\"y\":3,\"x\":2}]}
" pairs "${STAGE}")

expect_run(diff 0
"{\"origin\":{\"y\":1,\"x\":3},\"target\":{\"y\":3,\"x\":1},\"root\":[{\"y\":1,\"x\":1}]}
" diff "${STAGE}" 1:1 2:4)

expect_run(board 0
"00 00 00 00 00 00 \n00 03 00 05 00 00 \n00 00 00 00 03 00 \n00 05 00 03 00 00 \n00 00 03 00 00 00 \n00 00 00 00 00 00 \n3050000350300300
" board "${STAGE}")

expect_run(erase 0
"{\"origin\":{\"y\":1,\"x\":1},\"target\":{\"y\":2,\"x\":4},\"root\":[{\"y\":2,\"x\":1}]}
none
{\"origin\":{\"y\":3,\"x\":3},\"target\":{\"y\":4,\"x\":2},\"root\":[{\"y\":3,\"x\":2}]}
{\"origin\":{\"y\":1,\"x\":3},\"target\":{\"y\":3,\"x\":1},\"root\":[{\"y\":1,\"x\":1}]}
6|6|0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
IsClear true
" erase "${STAGE}" 1:1 2:4 1:3 1:3 3:3 4:2 1:3 3:1)

# Stage string from stdin.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/board_tool_stage.txt "${STAGE}\r\n")
execute_process(COMMAND ${TOOL} board - INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/board_tool_stage.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "3050000350300300\n$")
  message(FATAL_ERROR "board from stdin: exit ${rc}, stdout:\n${out}")
endif()

# Malformed input: nothing on stdout, a message on stderr, status 2.
foreach(cmd pairs board)
  expect_run(${cmd}-malformed 2 "" ${cmd} "6|6|0,0,0")
  if(NOT LAST_ERR MATCHES "malformed stage string")
    message(FATAL_ERROR "${cmd}-malformed: stderr was ${LAST_ERR}")
  endif()
endforeach()
expect_run(diff-bad-stage 2 "" diff "x|6|0" 1:1)
expect_run(diff-bad-cell 2 "" diff "${STAGE}" 1-1)
expect_run(diff-outside 2 "" diff "${STAGE}" 6:0)
expect_run(erase-odd 2 "" erase "${STAGE}" 1:1 2:4 3:3)
expect_run(erase-bad-cell 2 "" erase "${STAGE}" 1:1 a:4)
