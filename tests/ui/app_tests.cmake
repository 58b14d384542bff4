# Tests of the logo decoder, the error box and the application title.
# include()d from tests/ui/CMakeLists.txt.

# The code under test, compiled once for both test programs.
add_library(app_layer_under_test STATIC
  ${PROJECT_SOURCE_DIR}/ui/application.cpp
  ${PROJECT_SOURCE_DIR}/ui/application.h
  ${PROJECT_SOURCE_DIR}/ui/jpeg_image.cpp
  ${PROJECT_SOURCE_DIR}/ui/jpeg_image.h)
target_include_directories(app_layer_under_test PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(app_layer_under_test PUBLIC Qt6::Widgets JPEG::JPEG resources)

add_executable(jpeg_image_tests ${PROJECT_SOURCE_DIR}/tests/ui/test_jpeg_image.cpp)
target_link_libraries(jpeg_image_tests PRIVATE app_layer_under_test Qt6::Test)
add_test(NAME jpeg_image_tests COMMAND jpeg_image_tests)

add_executable(application_tests ${PROJECT_SOURCE_DIR}/tests/ui/test_application.cpp)
target_link_libraries(application_tests PRIVATE app_layer_under_test controls Qt6::Test)
add_test(NAME application_tests COMMAND application_tests)

add_executable(display_failure_tests ${PROJECT_SOURCE_DIR}/tests/ui/test_display_failure.cpp
  ${PROJECT_SOURCE_DIR}/ui/display_failure.cpp)
target_include_directories(display_failure_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(display_failure_tests PRIVATE Qt6::Core Qt6::Test)
add_test(NAME display_failure_tests COMMAND display_failure_tests)

set_tests_properties(jpeg_image_tests
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
# A user whose locale is not Japanese still gets Qt's texts in Japanese.
set_tests_properties(application_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C;LC_ALL=C;LANGUAGE=en")
