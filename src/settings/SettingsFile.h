#pragma once

#include "settings/IniFile.h"
#include "settings/Setting.h"

#include <QString>

#include <functional>

namespace ditmora::settings {

// The settings file that every window reads its choices from and writes them
// to. Windows open and save at different times and each keeps only its own
// choices, so a save never writes a whole copy kept from earlier: it reads the
// file afresh, changes the values given and replaces the file. What others have
// saved since, keys the program does not know and comments all stay.
class SettingsFile {
public:
    // An empty path keeps nothing: reads give the defaults, saves do nothing.
    explicit SettingsFile(QString path = {});

    const QString& path() const { return path_; }
    bool keeps() const { return !path_.isEmpty(); }

    // The file as it is now (empty when there is none).
    IniFile read() const;

    // Reads the file afresh, lets `edit` change it and replaces the file.
    // False (the file untouched) when there is no file to keep or it could
    // not be replaced.
    bool update(const std::function<void(IniFile&)>& edit) const;

    // One declared value, read now or stored on its own.
    template <class Setting>
    auto value(const Setting& setting) const
    {
        return settings::read(read(), setting);
    }
    template <class Setting, class Value>
    bool store(const Setting& setting, const Value& value) const
    {
        return update([&](IniFile& ini) { settings::write(ini, setting, value); });
    }

private:
    QString path_;
};

}  // namespace ditmora::settings
