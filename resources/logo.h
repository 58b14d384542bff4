// The logo shown under the board: a 192 x 27 progressive JPEG of our own
// drawing (make_logo.sh), built into the program.
#pragma once

#include <QByteArray>

namespace koropon::resources {

// The compressed JPEG bytes. The array refers to static storage, so copies
// are cheap and it stays valid for the life of the program.
QByteArray logoJpeg();

} // namespace koropon::resources
