#include "desktop/font_faces.h"

#include <QCoreApplication>
#include <QFontDatabase>

namespace koropon::desktop {

namespace {

struct FaceFamilies {
    QString gothic, proportionalGothic;
};

// The design's own faces come with every Japanese Windows (and with the
// Japanese language pack of any other); Qt lists them under their Japanese
// or their English names, depending on the system's language. Where they
// are missing, the IPA Gothic faces installed beside the program stand in,
// loaded for this program alone.
FaceFamilies findFamilies()
{
    const QStringList installed = QFontDatabase::families();
    auto first = [&](std::initializer_list<const char16_t*> names) -> QString {
        for (const char16_t* name : names)
            if (installed.contains(QString::fromUtf16(name), Qt::CaseInsensitive))
                return QString::fromUtf16(name);
        return {};
    };
    FaceFamilies families{first({u"ＭＳ ゴシック", u"MS Gothic"}), first({u"ＭＳ Ｐゴシック", u"MS PGothic"})};
    if (!families.gothic.isEmpty() && !families.proportionalGothic.isEmpty())
        return families;

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/");
    for (const char* file : {"ipag.ttf", "ipagp.ttf"})
        if (QFontDatabase::addApplicationFont(folder + QLatin1String(file)) < 0)
            qWarning("The font %s%s that the program brings along cannot be loaded", qPrintable(folder), file);
    if (families.gothic.isEmpty())
        families.gothic = QStringLiteral("IPAGothic");
    if (families.proportionalGothic.isEmpty())
        families.proportionalGothic = QStringLiteral("IPAPGothic");
    return families;
}

} // namespace

QString gothicFamily(bool proportional)
{
    static const FaceFamilies families = findFamilies();
    return proportional ? families.proportionalGothic : families.gothic;
}

} // namespace koropon::desktop
