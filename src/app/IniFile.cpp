#include "app/IniFile.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ditmora::app {

struct IniFile::Impl {
    // Case-insensitive sections and keys; one value per key, the last one wins,
    // as a hand-edited file with a repeated key is read by most INI readers.
    CSimpleIniA ini{true, false, false};
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}

IniFile::~IniFile() = default;

void IniFile::load(const QString& path)
{
    QFile file(path);
    // Only a regular file is read: a pipe or a device in the settings' place
    // must never block the start-up.
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    loadData(std::string(bytes.constData(), size_t(bytes.size())));
}

void IniFile::loadData(const std::string& data)
{
    impl_->ini.Reset();
    impl_->ini.LoadData(data.data(), data.size());
}

std::string IniFile::value(const char* section, const char* key, bool* found) const
{
    const char* v = impl_->ini.GetValue(section, key, nullptr);
    if (found)
        *found = v != nullptr;
    return v ? std::string(v) : std::string();
}

void IniFile::setValue(const char* section, const char* key, const std::string& value)
{
    impl_->ini.SetValue(section, key, value.c_str());
}

void IniFile::remove(const char* section, const char* key)
{
    impl_->ini.Delete(section, key, false);
}

std::string IniFile::text() const
{
    std::string out;
    impl_->ini.Save(out);
    // The next load takes three leading bytes EF BB BF for the file's signature
    // and drops them. Text that begins with them on its own (a key that starts
    // with a stray byte-order mark) gets a signature in front, so that the key
    // reads back whole instead of as whatever its remaining bytes look like.
    if (out.rfind(SI_UTF8_SIGNATURE, 0) == 0)
        out.insert(0, SI_UTF8_SIGNATURE);
    return out;
}

bool IniFile::save(const QString& path) const
{
    // A file the user has made read-only is left as it is, also for root, who
    // could otherwise replace it.
    const QFileInfo existing(path);
    if (existing.exists() && (!existing.isFile() || !(existing.permissions() & QFileDevice::WriteOwner)))
        return false;
    const std::string data = text();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data.data(), qint64(data.size()));
    // commit() flushes the data to disk before the rename, and discards the
    // temporary file instead when any write failed (a full disk).
    return file.commit();
}

}  // namespace ditmora::app
