#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The program speaks the user's language when a translation of it is installed,
// and English (the texts in the code) otherwise.
namespace ditmora::app {

// Where the program's compiled translations (ditmora_<language>.qm) are looked
// for: beside the program (a build folder) and in the installed data folder.
QStringList translationFolders();

// Installs the translation for `locale` from the first of `folders` that has one,
// with Qt's own for the standard dialogs' buttons; returns the file loaded, empty
// when there is none for this language and the program stays in English. Needs
// a QCoreApplication, which owns the translators.
QString installTranslations(const QLocale& locale, const QStringList& folders);

}  // namespace ditmora::app
