#include "fonts.h"

namespace ui {

void InstallFontSubstitutions()
{
    QFont::insertSubstitution(GothicFace, "IPAGothic");
    QFont::insertSubstitution(PGothicFace, "IPAPGothic");
}

QFont MakeFont(Face face, int px, bool bold)
{
    QFont font(face == Face::Gothic ? GothicFace : PGothicFace);
    font.setPixelSize(px);
    font.setBold(bold);
    // The fixed-pitch face lines up the history columns only if Qt does not
    // pick a proportional fallback for it.
    font.setStyleHint(face == Face::Gothic ? QFont::TypeWriter : QFont::SansSerif);
    // Every text the window shows is in these faces. Without merging, Qt
    // need not have fontconfig sort every installed font for a fallback
    // list, which was a sixth of the start-up; a pasted character outside the
    // face shows as a box.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace ui
