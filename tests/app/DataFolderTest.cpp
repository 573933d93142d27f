// The per-user data folder and the two checks that guard every file the program
// writes.
#include "settings/DataFolder.h"
#include "app/HomeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace ditmora::app;

namespace {

// Sets (or, given a null value, removes) an environment variable for the life
// of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

// Points XDG_CONFIG_HOME somewhere else for the life of the object.
class ConfigHome : public ScopedEnv {
public:
    explicit ConfigHome(const QString& path) : ScopedEnv("XDG_CONFIG_HOME", path.toLocal8Bit().constData()) {}
};

QString makeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(DataFolder, BaseIsTheConfigHomeEndingInASlash)
{
    QTemporaryDir dir;
    ConfigHome home(dir.path());
    EXPECT_EQ(UserDataFolder(), dir.path() + "/");
}

TEST(DataFolder, ProbeIsCreatedOnceAndAnExistingOneIsLeftAsItWas)
{
    QTemporaryDir dir;
    EXPECT_TRUE(FolderIsWritable(dir.path()));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("testfile.txt")));

    makeFile(dir.filePath("testfile.txt"), "keep me");
    EXPECT_TRUE(FolderIsWritable(dir.path() + "/"));
    EXPECT_EQ(contentOf(dir.filePath("testfile.txt")), "keep me");
}

TEST(DataFolder, FoldersThatCannotTakeAFile)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir.filePath("plain"), "x");
    EXPECT_FALSE(FolderIsWritable(file));                  // a file, not a folder
    EXPECT_FALSE(FolderIsWritable(dir.filePath("missing")));  // not there: not created either
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST(DataFolder, EnsureFolderMakesMissingParentsAndFailsUnderAFile)
{
    QTemporaryDir dir;
    EXPECT_TRUE(EnsureFolder(dir.path()));
    EXPECT_TRUE(EnsureFolder(dir.filePath("a/b/c/")));
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b/c")).isDir());

    const QString file = makeFile(dir.filePath("plain"), "x");
    EXPECT_FALSE(EnsureFolder(file));
    EXPECT_FALSE(EnsureFolder(file + "/sub"));
}

TEST(DataFolder, ProgramFolderIsMadeUnderAWritableBase)
{
    QTemporaryDir dir;
    ConfigHome home(dir.path());
    EXPECT_EQ(ProgramFolder(), dir.path() + "/ditmora/");
    EXPECT_TRUE(QFileInfo(dir.filePath("ditmora")).isDir());
}

TEST(DataFolder, UnusableBaseGivesNoProgramFolderAndWritesNothing)
{
    QTemporaryDir dir;
    // The base is a file: no probe, no program folder, and the file is untouched.
    const QString file = makeFile(dir.filePath("config"), "not a folder");
    {
        ConfigHome home(file);
        EXPECT_FALSE(FolderIsWritable(UserDataFolder()));
        EXPECT_TRUE(ProgramFolder().isEmpty());
    }
    EXPECT_EQ(contentOf(file), "not a folder");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"config"});

    // A writable base whose program folder is blocked by a file of that name.
    makeFile(dir.filePath("ditmora"), "");
    EXPECT_TRUE(ProgramFolder(dir.path()).isEmpty());
}

TEST(DataFolder, BaseComesFromAnAbsoluteConfigHomeOrHomeAndIsEmptyWithoutEither)
{
    struct Case {
        const char* configHome;  // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/somewhere/config", nullptr, "/somewhere/config/"},
        {"/somewhere/config/", "/home/u", "/somewhere/config/"},
        {"relative/config", "/home/u", "/home/u/.config/"},  // a relative one is ignored
        {nullptr, "/home/u", "/home/u/.config/"},
        {nullptr, nullptr, ""},  // not the file-system root's /.config
        {"", "", ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserDataFolder(), QString(c.expected))
            << "XDG_CONFIG_HOME=" << (c.configHome ? c.configHome : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolder, NoBaseMeansNoProbeAnywhere)
{
    EXPECT_FALSE(FolderIsWritable(""));
    EXPECT_TRUE(ProgramFolder("").isEmpty());
    // An empty folder must not turn into the root folder.
    EXPECT_FALSE(QFileInfo::exists("/testfile.txt"));
}

TEST(DataFolder, MissingBaseIsMadePrivateToTheUser)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("fresh/config");
    EXPECT_EQ(ProgramFolder(base), base + "/ditmora/");
    EXPECT_EQ(QFileInfo(base).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(DataFolder, ReadOnlyFileSystemGivesNoProgramFolder)
{
    // /proc takes no new files, not even from root: a read-only home that
    // holds for every user the tests may run as.
    for (const char* base : {"/proc", "/proc/no-such-home/.config"}) {
        EXPECT_FALSE(FolderIsWritable(base)) << base;
        EXPECT_TRUE(ProgramFolder(base).isEmpty()) << base;
    }
}

TEST(HomeFolder, AMissingOrRelativeHomeIsTakenFromThePasswordDatabase)
{
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        ScopedEnv scoped("HOME", home);
        settleHomeFolder();
        EXPECT_EQ(qgetenv("HOME"), QByteArray(entry->pw_dir)) << (home ? home : "(unset)");
    }
    ScopedEnv scoped("HOME", "/given/home");
    settleHomeFolder();
    EXPECT_EQ(qgetenv("HOME"), "/given/home");
}

}  // namespace
