#pragma once

#include <QString>

namespace ditmora::app {

// The per-user folder the program keeps its files under: $XDG_CONFIG_HOME, else
// ~/.config, always ending in '/'. Empty when neither an absolute
// XDG_CONFIG_HOME nor an absolute HOME is set.
QString UserDataFolder();

// True when a file can be created in `folder` (never for an empty one). Leaves
// the probe file "testfile.txt" behind, unchanged if it was there already.
bool FolderIsWritable(const QString& folder);

// True when `folder` exists or could be created with its missing parents.
bool EnsureFolder(const QString& folder);

// The program's own folder (base + "ditmora/") when the base folder is writable
// and the program's folder exists or could be made; empty otherwise. A missing
// base folder is made first (mode 0700). Every file the program writes or reads
// back goes through this check, and a failure means the file is quietly skipped.
QString ProgramFolder(const QString& base = UserDataFolder());

// The settings file inside the program's folder.
inline QString settingsPath(const QString& programFolder)
{
    return programFolder + QStringLiteral("ditmora.ini");
}

// The settings file of this run; empty (nothing is kept) when the program has
// no folder to keep it in.
QString programSettingsFile();

}  // namespace ditmora::app
