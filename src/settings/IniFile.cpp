#include "settings/IniFile.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ditmora::settings {

struct IniFile::Impl {
    // Case-insensitive sections and keys; one value per key, the last one wins,
    // as a hand-edited file with a repeated key is read by most INI readers.
    CSimpleIniA ini{true, false, false};
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

void IniFile::load(const QString& path)
{
    QFile file(path);
    // Only a regular file is read: a pipe or a device in the settings' place
    // must never block the start-up.
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    loadData(std::string_view(bytes.constData(), size_t(bytes.size())));
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Where a line holds nothing but "[" (and blanks), the parser skips the line
// breaks after it and reads the next line as a section name: a "[Data]" after
// it becomes the section "[Data", and the user's pick is gone at the next save.
bool isLoneBracketAt(std::string_view data, std::size_t i)
{
    if (data[i] != '[')
        return false;
    std::size_t before = i;
    while (before > 0 && isBlank(data[before - 1]))
        --before;
    // A line starts after a line end, at the start of the text, or after the
    // byte-order mark the parser drops there.
    const bool afterSignature = before == 3 && data.substr(0, 3) == SI_UTF8_SIGNATURE;
    if (before > 0 && !isLineEnd(data[before - 1]) && !afterSignature)
        return false;
    std::size_t after = i + 1;
    while (after < data.size() && isBlank(data[after]))
        ++after;
    return after == data.size() || isLineEnd(data[after]);
}

bool needsMending(std::string_view data)
{
    // find() runs at memchr's speed: a file of megabytes is checked in a blink.
    if (data.find('\0') != std::string_view::npos)
        return true;
    for (std::size_t i = data.find('['); i != std::string_view::npos; i = data.find('[', i + 1))
        if (isLoneBracketAt(data, i))
            return true;
    return false;
}

// What the parser would misread, made harmless without moving any line: the
// parser reads the text as one C string, so a NUL byte would end the file there
// and the next save would write it without every line after it. A NUL in a
// settings file is damage, never meaning; it becomes U+FFFD (in UTF-8), so its
// line stays a line and a number with one in it reads as no number. A lone "["
// becomes a blank (such a line holds no setting either way).
std::string mended(std::string_view data)
{
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(data.size() + 16);
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\0')
            out += kReplacement;
        else if (isLoneBracketAt(data, i))
            out += ' ';
        else
            out += data[i];
    }
    return out;
}

}  // namespace

void IniFile::loadData(std::string_view data)
{
    impl_->ini.Reset();
    if (!needsMending(data)) {
        impl_->ini.LoadData(data.data(), data.size());
        return;
    }
    const std::string text = mended(data);
    impl_->ini.LoadData(text.data(), text.size());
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

}  // namespace ditmora::settings
