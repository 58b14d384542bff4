#include "window/fonts.h"

#include "desktop/font_faces.h"

#include <QApplication>
#include <QFontInfo>

namespace koropon::window {

void pinApplicationFont()
{
    // Qt lays out every new line edit once in the application font before it
    // takes its own. That font's family is a generic name, which fontconfig
    // resolved afresh for each of the 25 cells, about a millisecond in all;
    // the family it resolves to draws the same and is looked up once.
    QFont font = QApplication::font();
    font.setFamilies({QFontInfo(font).family()});
    QApplication::setFont(font);
}

QFont makeFont(Face face, int px, bool bold)
{
    QFont font(desktop::gothicFamily(face == Face::PGothic));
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
    // The IPA faces carry no real hinting, so the light hinting asked for by
    // default is done by FreeType's auto-hinter, whose first use reads through
    // each face's whole character map: 2 MiB of each font file brought into
    // memory, a tenth of the window's footprint, for outlines that look the
    // same unhinted at these sizes.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace koropon::window
