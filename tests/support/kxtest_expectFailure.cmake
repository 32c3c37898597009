# Runs PROGRAM and passes only when it fails in the way expected: it exits with
# EXIT_CODE (a crash is not a failure of that kind) and its output contains MESSAGE.
# cmake -DPROGRAM=... [-DARGS=a;b] -DEXIT_CODE=3 -DMESSAGE=... -P kxtest_expectFailure.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result STREQUAL "${EXIT_CODE}")
  message(FATAL_ERROR "${PROGRAM} ended with \"${result}\", expected exit code ${EXIT_CODE}")
endif()
string(FIND "${output}" "${MESSAGE}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} did not say \"${MESSAGE}\"")
endif()
