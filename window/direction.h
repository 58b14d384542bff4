// Which way a focus move goes through the window's controls.
#pragma once

namespace koropon::window {

enum class Direction { Forward, Backward };

} // namespace koropon::window
