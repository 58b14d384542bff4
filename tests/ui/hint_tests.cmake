# Tests of the hint window and the hint logic; they link ui_lib, which holds
# HINT_SOURCES.
foreach(hint_test test_hint_window test_hint_controller)
  add_executable(${hint_test} ${CMAKE_CURRENT_LIST_DIR}/${hint_test}.cpp)
  target_include_directories(${hint_test} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${hint_test} PRIVATE ui_lib Qt6::Test)
  add_test(NAME ${hint_test} COMMAND ${hint_test})
  set_tests_properties(${hint_test} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endforeach()
