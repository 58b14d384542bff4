#include "app/application.h"

#include "controls/error_box.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

QString ApplicationTitle(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

bool InstallQtTranslation()
{
    auto* app = QCoreApplication::instance();
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    qWarning("Qt's Japanese translation (qtbase_ja.qm) is not installed; "
             "Qt's own texts stay in English");
    return false;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    SetTitle(ApplicationTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()));
    InstallQtTranslation();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    Dispatch([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
