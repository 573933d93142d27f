#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ditmora::app {

QStringList translationFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    return {here + QStringLiteral("/translations"), here + QStringLiteral("/../share/ditmora/translations")};
}

QString installTranslations(const QLocale& locale, const QStringList& folders)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return {};
    for (const QString& folder : folders) {
        auto* own = new QTranslator(app);
        if (!own->load(locale, QStringLiteral("ditmora"), QStringLiteral("_"), folder)) {
            delete own;
            continue;
        }
        QCoreApplication::installTranslator(own);
        // Qt's texts (the standard buttons, the file dialog) only with the
        // program's own: a window half in one language and half in another is
        // worse than one in English.
        auto* qt = new QTranslator(app);
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
        return own->filePath();
    }
    return {};
}

}  // namespace ditmora::app
