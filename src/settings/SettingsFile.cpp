/*
 * Wraps one settings path: read loads the file afresh on every call, and update reloads it,
 * applies the edit and saves.
 */
#include "settings/SettingsFile.h"

#include <utility>

namespace ditmora::settings {

SettingsFile::SettingsFile(QString path) : path_(std::move(path)) {}

IniFile SettingsFile::read() const
{
    IniFile ini;
    if (keeps())
        ini.load(path_);
    return ini;
}

bool SettingsFile::update(const std::function<void(IniFile&)>& edit) const
{
    if (!keeps())
        return false;
    IniFile ini = read();
    edit(ini);
    return ini.save(path_);
}

}  // namespace ditmora::settings
