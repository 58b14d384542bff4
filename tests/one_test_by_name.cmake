# Runs each QtTest program with the name of its first test alone, as the
# README shows for running one test. A program that holds more than one test
# class passes the name to every class, and the classes that lack it answer
# "Unknown test function" and fail the run.
#   cmake -DPROGRAMS=a|b|... -P one_test_by_name.cmake
string(REPLACE "|" ";" programs "${PROGRAMS}")
list(LENGTH programs count)
if(count EQUAL 0)
  message(FATAL_ERROR "no test programs given")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${program} -functions
                  OUTPUT_VARIABLE functions ERROR_QUIET RESULT_VARIABLE rc)
  string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" first "${functions}")
  if(NOT rc EQUAL 0 OR first STREQUAL "")
    message(FATAL_ERROR "${program} -functions: status ${rc}, no test name in:\n${functions}")
  endif()
  execute_process(COMMAND ${program} ${first}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} ${first}: status ${rc}\n${out}${err}")
  endif()
  message(STATUS "${program} ${first}: ok")
endforeach()
