#include "ini_file.h"

#include "regular_file.h"

#include <SimpleIni.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <string>

namespace platform {

class IniFile::Store {
public:
    // Case-insensitive names, UTF-8, "key=value" lines, one value per key, single-line values.
    CSimpleIniA ini{true, false, false};
    Store() { ini.SetSpaces(false); }
};

namespace {

bool NeedsQuotes(const QString& value)
{
    if (value.isEmpty())
        return false;
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    return isBlank(value.front()) || isBlank(value.back()) || value.front() == u'"' ||
           value.contains(u'\n') || value.contains(u'\r');
}

QString Encode(const QString& value)
{
    if (!NeedsQuotes(value))
        return value;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == u'\\')
            quoted += QStringLiteral("\\\\");
        else if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else if (c == u'\r')
            quoted += QStringLiteral("\\r");
        else
            quoted += c;
    }
    quoted += u'"';
    return quoted;
}

QString Decode(const QString& stored)
{
    if (stored.size() < 2 || stored.front() != u'"' || stored.back() != u'"')
        return stored;
    const QStringView inner = QStringView(stored).sliced(1, stored.size() - 2);
    QString value;
    value.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar next = i + 1 < inner.size() ? inner[i + 1] : QChar();
        if (inner[i] == u'\\' && (next == u'\\' || next == u'n' || next == u'r')) {
            value += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : QChar(u'\\');
            ++i;
        } else {
            value += inner[i];
        }
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName), store_(std::make_unique<Store>())
{
    const QByteArray contents = ReadRegularFile(fileName);
    if (store_->ini.LoadData(contents.constData(), static_cast<size_t>(contents.size())) < 0)
        store_->ini.Reset();
}

IniFile::~IniFile() = default;

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const char* stored = store_->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData());
    return stored ? Decode(QString::fromUtf8(stored)) : defaultValue;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    store_->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                         Encode(value).toUtf8().constData());
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    bool isInteger = false;
    const int number = ReadString(section, key, QString()).toInt(&isInteger);
    return isInteger ? number != 0 : defaultValue;
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    store_->ini.Delete(section.toUtf8().constData(), key.toUtf8().constData());
}

bool IniFile::UpdateFile()
{
    std::string contents;
    if (store_->ini.Save(contents) < 0)
        return false;
    const FileKind kind = KindOf(fileName_);
    if (kind == FileKind::Other)
        return false; // a FIFO, a device or a folder is neither written into nor replaced
    if (!QDir().mkpath(QFileInfo(fileName_).absolutePath()))
        return false;
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) {
        // No temporary file beside it (a portable install in a folder the user may not write
        // to): the file itself may still be writable.
        return kind == FileKind::Regular &&
               WriteInPlace(fileName_, QByteArray(contents.data(), static_cast<qsizetype>(contents.size())));
    }
    if (file.write(contents.data(), static_cast<qint64>(contents.size())) != static_cast<qint64>(contents.size()))
        return false; // QSaveFile discards what it wrote when it is not committed
    return file.commit();
}

const QString& IniFile::FileName() const
{
    return fileName_;
}

} // namespace platform
