# The hint window and the application's hint logic, relative to the project root.
set(HINT_SOURCES
  ui/hint_window.h
  ui/hint_window.cpp
  ui/hint_controller.h
  ui/hint_controller.cpp
)
