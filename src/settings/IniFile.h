#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

namespace ditmora::settings {

// An INI text file as the user sees it: sections and keys matched without regard
// to letter case, keys and sections the program does not know kept through a save,
// and a save that either replaces the whole file or leaves the old one untouched.
class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    // Reads the file; a missing or unreadable file reads as empty. Bytes are kept
    // as they are: a value that is not valid UTF-8 comes back unchanged. The
    // exceptions keep every line readable: a NUL byte reads as U+FFFD (it would
    // end the file early), and a line of a lone "[" as a blank one (it would
    // take the next line for a section name).
    void load(const QString& path);
    void loadData(std::string_view data);

    // The value as stored, or nullptr-equivalent `found == false`.
    std::string value(const char* section, const char* key, bool* found = nullptr) const;
    void setValue(const char* section, const char* key, const std::string& value);
    void remove(const char* section, const char* key);

    // The whole file as it would be written.
    std::string text() const;

    // Writes to a temporary file in the same folder, flushes it to disk and
    // renames it over the old file. Returns false, with the old file untouched,
    // when anything fails or when the user has made the file read-only.
    bool save(const QString& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ditmora::settings
