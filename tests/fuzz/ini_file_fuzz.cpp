// Loads arbitrary bytes as the settings file the way the window does at start-up, checks the
// defaults where values are missing or unusable, writes what was read back the way the window
// does at its end, and checks that the next start reads the same settings.
#include "fuzz_check.h"
#include "platform/ini_file.h"
#include "test_support.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzzcheck::Check;

const std::array<QString, 5> kListSections = {
    QStringLiteral("File to patch"), QStringLiteral("IPS to apply"), QStringLiteral("Current file"),
    QStringLiteral("Original file"), QStringLiteral("IPS to be written"),
};
const QString kOptions = QStringLiteral("Options");
const QString kMakeBackup = QStringLiteral("make backup");
const QString kLanguage = QStringLiteral("language");

struct Settings {
    std::array<QStringList, 5> lists;
    bool makeBackup = false;
    QString language;
    friend bool operator==(const Settings&, const Settings&) = default;
};

Settings Load(const platform::IniFile& ini)
{
    Settings settings;
    for (std::size_t s = 0; s < kListSections.size(); ++s)
        for (int n = 0;; ++n) {
            const QString entry = ini.ReadString(kListSections[s], QString::number(n), QString());
            if (entry.isEmpty())
                break;
            settings.lists[s].append(entry);
        }
    settings.makeBackup = ini.ReadBool(kOptions, kMakeBackup, false);
    settings.language = ini.ReadString(kOptions, kLanguage, QStringLiteral("English"));
    return settings;
}

void Save(platform::IniFile& ini, const Settings& settings)
{
    for (std::size_t s = 0; s < kListSections.size(); ++s) {
        const QStringList& list = settings.lists[s];
        for (qsizetype i = 0; i < list.size(); ++i)
            ini.WriteString(kListSections[s], QString::number(i), list[i]);
        ini.DeleteKey(kListSections[s], QString::number(list.size()));
    }
    ini.WriteBool(kOptions, kMakeBackup, settings.makeBackup);
    ini.WriteString(kOptions, kLanguage, settings.language);
}

// A missing key, or a value with no digit in it, gives the default; a plain decimal integer
// gives whether it is non-zero. Values in between (signs, white space) are the reader's call.
void CheckBoolReading(const platform::IniFile& ini)
{
    const bool missing = ini.ReadString(kOptions, kMakeBackup, QStringLiteral("a")) == QStringLiteral("a") &&
                         ini.ReadString(kOptions, kMakeBackup, QStringLiteral("b")) == QStringLiteral("b");
    const QString value = ini.ReadString(kOptions, kMakeBackup, QString());
    const bool whenFalse = ini.ReadBool(kOptions, kMakeBackup, false);
    const bool whenTrue = ini.ReadBool(kOptions, kMakeBackup, true);
    static const QRegularExpression plainInteger(QStringLiteral("^[0-9]{1,9}$"));
    static const QRegularExpression anyDigit(QStringLiteral("[0-9]"));
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    if (missing || !value.contains(anyDigit))
        Check(!whenFalse && whenTrue, "a missing or non-integer value gives the default");
    else if (plainInteger.match(value).hasMatch())
        Check(whenFalse == whenTrue && whenTrue == value.contains(nonZeroDigit), "an integer reads as whether it is non-zero");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const testsupport::TempDir folder;
    const QString path = QString::fromStdString(folder.Path("torvex2.ini"));
    testsupport::WriteFile(path.toStdString(), std::string(reinterpret_cast<const char*>(data), size));

    Settings loaded;
    {
        platform::IniFile ini(path);
        loaded = Load(ini);
        CheckBoolReading(ini);
        Save(ini, loaded);
        Check(ini.UpdateFile(), "the settings file can be written back");
    }
    const platform::IniFile reread(path);
    Check(Load(reread) == loaded, "the next start reads the settings that were written");
    return 0;
}
