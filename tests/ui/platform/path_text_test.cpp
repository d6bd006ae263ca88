#include "ui/qt/platform/path_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <string>

using platform::ChosenPath;
using platform::LocalPathOf;
using platform::PathOfText;
using platform::PathText;

namespace {

QByteArray Bytes(const std::string& path)
{
    return QByteArray(path.data(), static_cast<qsizetype>(path.size()));
}

std::string Path(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// Qt's own functions cannot make a file whose name is not UTF-8.
void CreateFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(descriptor >= 0);
    ::close(descriptor);
}

} // namespace

class PathTextTest : public QObject {
    Q_OBJECT

private slots:
    void EveryPathComesBackFromItsText_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("strayBytes"); // how many bytes show as lone surrogates
        QTest::newRow("ASCII") << QByteArray("/games/hero.bin") << 0;
        QTest::newRow("Thai") << QByteArray("/เกม/แฟ้ม ไทย.ips") << 0;
        QTest::newRow("outside the BMP") << QByteArray("/\xf0\x9f\x8e\xae.bin") << 0;
        QTest::newRow("a real U+FFFD") << QByteArray("/\xef\xbf\xbd.bin") << 0;
        QTest::newRow("bytes that start nothing") << QByteArray("/\xff\xfe.bin") << 2;
        QTest::newRow("a stray continuation") << QByteArray("/a\x80z") << 1;
        QTest::newRow("Latin-1") << QByteArray("/caf\xe9.bin") << 1;
        QTest::newRow("a sequence cut short") << QByteArray("/\xe0\xb9") << 2;
        QTest::newRow("cut short at a letter") << QByteArray("/\xe0\xb9z") << 2;
        QTest::newRow("overlong") << QByteArray("/\xc0\xaf") << 2;
        QTest::newRow("overlong of three") << QByteArray("/\xe0\x80\xaf") << 3;
        QTest::newRow("an encoded surrogate") << QByteArray("/\xed\xb3\xbf") << 3;
        QTest::newRow("past U+10FFFF") << QByteArray("/\xf4\x90\x80\x80") << 4;
        QTest::newRow("what looks like a byte's own text") << QByteArray("/\xed\xb3\xbf\xff") << 4;
    }
    void EveryPathComesBackFromItsText()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, strayBytes);
        const QString text = PathText(Path(path));
        QCOMPARE(Bytes(PathOfText(text)), path);
        int loneSurrogates = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            loneSurrogates += text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
        QCOMPARE(loneSurrogates, strayBytes);
        if (strayBytes == 0)
            QCOMPARE(text, QString::fromUtf8(path));
    }

    void TypedTextIsUtf8()
    {
        QCOMPARE(Bytes(PathOfText(QStringLiteral("/เกม/a b.ips"))), QByteArray("/เกม/a b.ips"));
        // A lone surrogate that stands for no byte names what Qt would have written for it.
        QCOMPARE(Bytes(PathOfText(QString(QChar(0xD800)) + 'a')), QByteArray("\xef\xbf\xbd" "a"));
        QCOMPARE(Bytes(PathOfText(QString(QChar(0xDC41)))), QByteArray("\xef\xbf\xbd"));
    }

    void AFileUrlGivesItsBytes_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("not UTF-8") << QByteArray("file:///tmp/%FF%FE.bin") << QByteArray("/tmp/\xff\xfe.bin");
        QTest::newRow("UTF-8 and escapes") << QByteArray("file:///tmp/%E0%B9%80%20a%25b.ips")
                                           << QByteArray("/tmp/\xe0\xb9\x80 a%b.ips");
        QTest::newRow("a host") << QByteArray("file://server/share/%FF") << QByteArray("//server/share/\xff");
    }
    void AFileUrlGivesItsBytes()
    {
        QFETCH(QByteArray, url);
        QFETCH(QByteArray, path);
        QCOMPARE(Bytes(LocalPathOf(QUrl::fromEncoded(url))), path);
    }

    // Qt's dialog lists a folder through its own decoding, so it names such a file with U+FFFD.
    void ADialogsChoiceIsTheFileItShowed()
    {
        const QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        CreateFile(folder + "/\xff\xfe.bin");
        CreateFile(folder + "/\xfe.ips");
        CreateFile(folder + "/\xfd.ips");
        CreateFile(folder + "/\xef\xbf\xbd.txt");
        fileio::FileSystem& files = fileio::PlatformFileSystem();
        const auto chosen = [&](const char* shown) {
            return Bytes(ChosenPath(files, dir.path() + '/' + QString::fromUtf8(shown)));
        };
        const QByteArray in = Bytes(folder + '/');
        QCOMPARE(chosen("\xff\xfe.bin"), in + "\xff\xfe.bin");
        QCOMPARE(chosen("\xef\xbf\xbd.txt"), in + "\xef\xbf\xbd.txt"); // a name that holds U+FFFD itself
        QCOMPARE(chosen("plain.bin"), in + "plain.bin");
        // Two names read the same: nothing tells which, and the text names a file of its own.
        QCOMPARE(chosen("\xfe.ips"), in + "\xef\xbf\xbd.ips");
        QCOMPARE(chosen("new\xff.ips"), in + "new\xef\xbf\xbd.ips"); // a new name to save under
        // A text that is already a path's own stands for that path.
        QCOMPARE(Bytes(ChosenPath(files, PathText(folder + "/\xfe.ips"))), in + "\xfe.ips");
    }
};

QTEST_GUILESS_MAIN(PathTextTest)
#include "path_text_test.moc"
