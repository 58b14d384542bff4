#include "desktop/font_faces.h"

namespace koropon::desktop {

QString gothicFamily(bool proportional)
{
    // The IPA Gothic faces stand in for the design's, and are asked for by
    // their own names, not the design's: fontconfig has no alias for those,
    // and a face that is not installed sends every font made from it through
    // a failed lookup before Qt tries a substitute, which cost about a
    // quarter of the start-up's CPU time.
    return proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
}

} // namespace koropon::desktop
