# check-content must fail on broken content and name the table, line and reason of each fault.
execute_process(COMMAND ${TOOL} check-content --dir ${BROKEN} --jobs 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "check-content accepted broken content:\n${out}\n${err}")
endif()
foreach(want
    "normal66: table line 1 (stage 0): answer step 1"
    "normal66: table line 2 (stage 1): answer step 1"
    "normal88: answer text AnswerDataB.txt: answer line 1, pair 33"
    "block77: table line 2 (stage 1): frame cell 0:0 is not empty")
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${want}\" in:\n${err}")
  endif()
endforeach()
