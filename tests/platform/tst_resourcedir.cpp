#include "platform/ResourceDir.h"
#include "platform/TickClock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TstResourceDir : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folderIsNamedAfterTheExecutable_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named folder") << "Sordane" << QStringList{"Sordane Resources", "Resources"} << "Sordane Resources";
        QTest::newRow("another file name") << "Filtre" << QStringList{"Sordane Resources", "Filtre Resources"} << "Filtre Resources";
        QTest::newRow(".exe dropped") << "Sordane.exe" << QStringList{"Sordane Resources"} << "Sordane Resources";
        QTest::newRow("plain fallback") << "Filtre" << QStringList{"Sordane Resources", "Resources"} << "Resources";
        QTest::newRow("neither: names the first") << "Filtre" << QStringList{} << "Filtre Resources";
    }

    void folderIsNamedAfterTheExecutable()
    {
        QFETCH(QString, exe);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &f : folders)
            QVERIFY(QDir(dir.path()).mkdir(f));
        QCOMPARE(platform::ResourceDirFor(dir.filePath(exe)), dir.filePath(expected));
    }

    void aFileInTheWayIsNotAFolder()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("Sordane Resources"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QDir(dir.path()).mkdir("Resources"));
        QCOMPARE(platform::ResourceDirFor(dir.filePath("Sordane")), dir.filePath("Resources"));
    }

    void ticksStartFarFromZeroAndAdvance()
    {
        const qint64 first = platform::Ticks();
        // "Last time" values start at 0: the first request after start-up must count as long past.
        QVERIFY(first >= platform::TickOrigin);
        QTest::qWait(60);
        const qint64 later = platform::Ticks();
        QVERIFY(later - first >= 3);
        QVERIFY(later - first <= 60);
    }
};

QTEST_GUILESS_MAIN(TstResourceDir)
#include "tst_resourcedir.moc"
