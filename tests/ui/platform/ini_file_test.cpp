/*
 * Exercises IniFile through real files in a scratch folder: values go in with the Write calls,
 * UpdateFile saves them, and a new IniFile or a raw byte read shows what reached the disk. The
 * helpers above the class arrange and inspect conditions Qt gives no direct way to reach: a write
 * cut off by a size limit, a process without root's rights, a file's inode and its type. The init
 * slot renews the folder before a test function or data row runs, so files from one case cannot
 * affect the next. The failure cases check two things: that UpdateFile reports false, and that
 * what was on the disk is still there.
 */
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::IniFile;

namespace {

// A failed open marks the test as failed but returns from this helper alone, so the calling test
// goes on. The file is truncated on opening, and flushed and closed when it goes out of scope.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// with text they know is not empty.
QByteArray ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The limit on the size of a file this process may write, lifted again when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write fails with an error instead, and the code under test gets to handle
        // it.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor may
        // raise the soft one again without root's rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal gets its old handler back, so no write in between
        // can meet the low limit with the default action in force.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Runs check as the unprivileged user nobody when the test runs as root, who may write into any
// folder; true when check returned true.
bool AsUnprivilegedUser(const std::function<bool()>& check)
{
    // Without root the permissions already apply, so check runs in this process and no child is
    // needed.
    if (geteuid() != 0)
        return check();
    const pid_t child = fork();
    // The group is changed first, because after setuid the process no longer has the right to
    // change it. The child leaves through _exit, so it does not run the parent's exit handlers or
    // go on with the remaining tests. What check changes in memory stays in the child; just its
    // result comes back, as exit code 0 or 1.
    if (child == 0)
        _exit(setgid(65534) == 0 && setuid(65534) == 0 && check() ? 0 : 1);
    int status = 0;
    // A failed fork, a child ended by a signal and a check that returned false all give false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two equal numbers before and after a save show that the same file was rewritten, not replaced by
// a new one under its name. Gives 0 when stat fails.
ino_t InodeOf(const QString& path)
{
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Uses lstat, so a symbolic link would be reported as a link and not as what it points to. Gives 0
// when nothing has that name.
mode_t TypeOf(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

class IniFileTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning the new folder destroys the previous one, which removes it together with its
        // files.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    // The values are ones that a plain "key=value" line could lose or change: outer spaces a
    // reader trims, quotes it strips, backslashes it may take for escapes, line ends that would
    // split the line, and openings that look like a comment, a section or a multi-line tag.
    void valuesReadBackUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("plain path") << "/home/user/game.sfc";
        QTest::newRow("space at the start") << " /a/b";
        QTest::newRow("space at the end") << "/a/b ";
        QTest::newRow("spaces at both ends") << "  both  ";
        QTest::newRow("tab at the start") << "\tx";
        QTest::newRow("only spaces") << "   ";
        QTest::newRow("equals signs") << "a=b==c";
        QTest::newRow("comment characters first") << "#hash;semi";
        QTest::newRow("semicolon first") << ";x";
        QTest::newRow("quoted") << "\"quoted\"";
        QTest::newRow("one quote") << "\"";
        QTest::newRow("quote at the start") << "\"open";
        QTest::newRow("quote at the end") << "close\"";
        QTest::newRow("Thai letters") << QString::fromUtf8("/ข้อมูล/เกม ไทย.ips");
        QTest::newRow("backslashes") << "C:\\new\\table\\";
        QTest::newRow("backslashes inside quotes") << " C:\\new\\ ";
        QTest::newRow("escape-like text inside quotes") << "\"\\n\\\\r\"";
        QTest::newRow("line feed") << "first\nsecond";
        QTest::newRow("carriage return") << "a\rb";
        QTest::newRow("section-like") << "[Options]";
        QTest::newRow("multi-line tag") << "<<<END";
    }

    void valuesReadBackUnchanged()
    {
        QFETCH(QString, value);
        const QString path = dir_->filePath("round.ini");
        {
            IniFile ini(path);
            ini.WriteString("File to patch", "0", value);
            // A second key follows the value under test, to catch a value that spills over. If
            // "<<<END" were taken for the start of a multi-line value, for example, the line of
            // key 1 would be swallowed and read back as "missing".
            ini.WriteString("File to patch", "1", "next");
            QVERIFY(ini.UpdateFile());
        }
        const IniFile ini(path);
        QCOMPARE(ini.ReadString("File to patch", "0", "missing"), value);
        QCOMPARE(ini.ReadString("File to patch", "1", "missing"), QString("next"));
    }

    // Section and key names match in any letter case, spaces around the equals sign and at the
    // line's end are dropped, one pair of enclosing quotes is removed, and a CR before the line
    // feed is not part of the value. A missing key and a missing section both give the default.
    void handWrittenFileReadsIgnoringLetterCase()
    {
        const QString path = dir_->filePath("hand.ini");
        WriteText(path, "; kept by hand\n"
                        "[file to patch]\n"
                        "0 = /games/a b.sfc  \n"
                        "1=\"/quoted\"\r\n" // a line end of the original platform
                        "[OPTIONS]\n"
                        "Make Backup=1\n"
                        "LANGUAGE=Thai\n");
        const IniFile ini(path);
        QCOMPARE(ini.ReadString("File to patch", "0", ""), QString("/games/a b.sfc"));
        QCOMPARE(ini.ReadString("FILE TO PATCH", "1", ""), QString("/quoted"));
        QCOMPARE(ini.ReadBool("Options", "make backup", false), true);
        QCOMPARE(ini.ReadString("Options", "language", "English"), QString("Thai"));
        QCOMPARE(ini.ReadString("Options", "absent", "English"), QString("English"));
        QCOMPARE(ini.ReadString("Absent", "0", "default"), QString("default"));
    }

    void writingReplacesAKeyOfOtherLetterCase()
    {
        const QString path = dir_->filePath("case.ini");
        WriteText(path, "[OPTIONS]\nMake Backup=0\n");
        {
            IniFile ini(path);
            ini.WriteBool("Options", "make backup", true);
            QVERIFY(ini.UpdateFile());
        }
        // Comparing the whole file shows that the existing line was changed in place: the section
        // and key keep the letters they had, and no second "make backup" line was added.
        QCOMPARE(ReadText(path), QByteArray("[OPTIONS]\nMake Backup=1\n"));
    }

    // A whole number other than 0 is true and 0 is false; text that is no whole number, an empty
    // value and a missing key give the default. The numeric rows pass the opposite default, so
    // their result cannot have come from it: "2" with default false must give true.
    void readBool_data()
    {
        QTest::addColumn<QByteArray>("line"); // the key's line in the file, empty for no key
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("make backup=1") << false << true;
        QTest::newRow("2") << QByteArray("make backup=2") << false << true;
        QTest::newRow("-1") << QByteArray("make backup=-1") << false << true;
        QTest::newRow("0") << QByteArray("make backup=0") << true << false;
        QTest::newRow("yes, default false") << QByteArray("make backup=yes") << false << false;
        QTest::newRow("yes, default true") << QByteArray("make backup=yes") << true << true;
        QTest::newRow("1.5") << QByteArray("make backup=1.5") << false << false;
        QTest::newRow("empty") << QByteArray("make backup=") << true << true;
        QTest::newRow("missing, default false") << QByteArray() << false << false;
        QTest::newRow("missing, default true") << QByteArray() << true << true;
    }

    void readBool()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        const QString path = dir_->filePath("bool.ini");
        WriteText(path, "[Options]\n" + line + "\n");
        QCOMPARE(IniFile(path).ReadBool("Options", "make backup", defaultValue), expected);
    }

    void writeBoolWritesOneOrZero()
    {
        const QString path = dir_->filePath("bool.ini");
        IniFile ini(path);
        ini.WriteBool("Options", "make backup", true);
        ini.WriteBool("Options", "other", false);
        // Both values are read from the same object with no UpdateFile call before, so reads must
        // see writes that have not been saved.
        QCOMPARE(ini.ReadString("Options", "make backup", ""), QString("1"));
        QCOMPARE(ini.ReadString("Options", "other", ""), QString("0"));
    }

    // Deleting key 1 leaves a gap: 3 keeps its name and is not moved down. The comment line must
    // also stay directly above the section it stood over.
    void keysNotTouchedSurviveASave()
    {
        const QString path = dir_->filePath("keep.ini");
        WriteText(path, "[File to patch]\n0=/a\n1=/b\n3=/d\n"
                        "; about the next section\n[Other]\nfoo=  bar  \n");
        {
            IniFile ini(path);
            ini.WriteString("File to patch", "0", "/new");
            ini.DeleteKey("File to patch", "2"); // absent: nothing happens
            ini.DeleteKey("file to patch", "1");
            QVERIFY(ini.UpdateFile());
        }
        const IniFile ini(path);
        QCOMPARE(ini.ReadString("File to patch", "0", ""), QString("/new"));
        QCOMPARE(ini.ReadString("File to patch", "1", "deleted"), QString("deleted"));
        QCOMPARE(ini.ReadString("File to patch", "3", ""), QString("/d"));
        QCOMPARE(ini.ReadString("Other", "foo", ""), QString("bar"));
        QVERIFY(ReadText(path).contains("; about the next section\n[Other]\n"));
    }

    void missingFileReadsEmptyAndSavingCreatesItsFolder()
    {
        // Neither config nor torvex2 exists yet, so saving has to create two levels of folders.
        const QString path = dir_->filePath("config/torvex2/torvex2.ini");
        {
            IniFile ini(path);
            QCOMPARE(ini.FileName(), path);
            QCOMPARE(ini.ReadString("Options", "language", "English"), QString("English"));
            ini.WriteString("Options", "language", "Thai");
            QVERIFY(ini.UpdateFile());
        }
        QCOMPARE(IniFile(path).ReadString("Options", "language", "English"), QString("Thai"));
    }

    void updateFileFailsWhereNoFileCanBe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder is in the way") << "folder";
        QTest::newRow("the folder would be inside a file") << "plain/settings.ini";
    }

    // In the first row the name itself belongs to a folder; in the second its parent is a regular
    // file, so no folder can be made there. That file must keep its text.
    void updateFileFailsWhereNoFileCanBe()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(dir_->path()).mkdir("folder"));
        WriteText(dir_->filePath("plain"), "not a folder");
        IniFile ini(dir_->filePath(name));
        ini.WriteString("Options", "language", "Thai");
        QVERIFY(!ini.UpdateFile());
        QCOMPARE(ReadText(dir_->filePath("plain")), QByteArray("not a folder"));
    }

    void updateFileThatCannotBeWrittenWholeKeepsTheOldFile()
    {
        const QString path = dir_->filePath("full.ini");
        const QByteArray old = "[Options]\nlanguage=Thai\n";
        WriteText(path, old);
        IniFile ini(path);
        // One value of 100,000 characters takes the new text far past the 4096 bytes allowed
        // below, while the 24 bytes already on the disk fit easily. The write therefore starts and
        // breaks off partway.
        ini.WriteString("File to patch", "0", QString(100'000, u'x'));
        {
            // The limit holds for the whole process, so its scope ends before the checks, which
            // may write test output of their own.
            const FileSizeLimit diskFull(4096);
            QVERIFY(!ini.UpdateFile());
        }
        QCOMPARE(ReadText(path), old);
        // No partly written file may be listed beside the old one.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"full.ini"});
    }

    void aNameTakenByAnythingButARegularFileIsNeitherReadNorReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("character device") << "device";
        QTest::newRow("folder") << "folder";
    }

    void aNameTakenByAnythingButARegularFileIsNeitherReadNorReplaced()
    {
        QFETCH(QString, kind);
        const QString path = dir_->filePath("torvex2.ini");
        const QByteArray name = QFile::encodeName(path);
        if (kind == "fifo") {
            QCOMPARE(mkfifo(name.constData(), 0600), 0);
        } else if (kind == "device") {
            // A copy of /dev/null's node in the scratch folder, never the real one.
            if (mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        } else {
            QVERIFY(QDir().mkdir(path));
        }
        // Taken before IniFile touches the name. A save that put a new file over it would turn the
        // type into a regular file.
        const mode_t type = TypeOf(path);
        IniFile ini(path); // a FIFO without a writer must not hold this up
        QCOMPARE(ini.ReadString("Options", "language", "English"), QString("English"));
        ini.WriteString("Options", "language", "Thai");
        QVERIFY(!ini.UpdateFile());
        QCOMPARE(TypeOf(path), type);
        // QDir::System is needed for a FIFO or a device to be listed at all. The single name also
        // shows that the refused save left no other entry.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList{"torvex2.ini"});
    }

    // The folder gets mode 0555, so nothing can be created or renamed in it, while the file itself
    // stays writable. Saving must then fall back to writing over the existing file.
    void aFolderThatTakesNoNewFileHasTheFileWrittenInPlace()
    {
        const QString folder = dir_->filePath("portable");
        const QString path = folder + "/torvex2.ini";
        QVERIFY(QDir().mkdir(folder));
        WriteText(path, "[File to patch]\n0=/a/path/longer/than/what/replaces/it\n[Options]\nlanguage=Thai\n");
        const ino_t inode = InodeOf(path);
        // QTemporaryDir makes its folder for the owner alone. Without this the unprivileged child
        // could not even reach the file inside.
        QCOMPARE(chmod(QFile::encodeName(dir_->path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0666), 0);
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const bool saved = AsUnprivilegedUser([&] {
            IniFile ini(path);
            // Dropping the long path makes the new text shorter than the old. A write in place
            // that did not cut the file would leave the old tail behind, which the endsWith check
            // below would catch.
            ini.DeleteKey("File to patch", "0");
            ini.WriteString("Options", "language", "English");
            return ini.UpdateFile();
        });
        const bool folderTakesNothing = AsUnprivilegedUser([&] {
            IniFile ini(folder + "/other.ini");
            return !ini.UpdateFile();
        });
        // Write permission returns before the checks, because a failing QVERIFY leaves the
        // function at once and the scratch folder could then not be removed.
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QVERIFY(saved);
        QVERIFY(folderTakesNothing); // and a file not yet there cannot be written in place
        const QByteArray written = ReadText(path);
        QVERIFY2(written.endsWith("language=English\n") && !written.contains("longer"), written.constData());
        QCOMPARE(InodeOf(path), inode);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"torvex2.ini"});
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(IniFileTest)
#include "ini_file_test.moc"
