/*
 * Checks that platform::ResourceDirFor picks the resources folder beside an executable path, and
 * that platform::Ticks counts about sixty a second from at least TickOrigin. The folder cases
 * build real folders in a fresh temporary directory, so the choice rests only on what exists
 * there. The tick case brackets each reading with a monotonic timer.
 */
#include "platform/ResourceDir.h"
#include "platform/TickClock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

class TstResourceDir : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the executable's file name, the folders made beside it and the folder
    // expected. "<name> Resources" is preferred to "Resources", and ".exe" is dropped from the
    // name. When neither folder exists, the named path is returned anyway.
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
        // A fresh directory for each row, removed when it goes out of scope, so one row's folders
        // never reach the next.
        QTemporaryDir dir;
        for (const QString &f : folders)
            QVERIFY(QDir(dir.path()).mkdir(f));
        // The executable itself is never created; only its path is passed.
        QCOMPARE(platform::ResourceDirFor(dir.filePath(exe)), dir.filePath(expected));
    }

    void aFileInTheWayIsNotAFolder()
    {
        QTemporaryDir dir;
        // A regular file with the preferred name must be passed over for the plain Resources
        // folder.
        QFile f(dir.filePath("Sordane Resources"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QDir(dir.path()).mkdir("Resources"));
        QCOMPARE(platform::ResourceDirFor(dir.filePath("Sordane")), dir.filePath("Resources"));
    }

    void ticksStartFarFromZeroAndAdvance()
    {
        // Each reading of the tick clock bracketed by a monotonic clock, so
        // that the comparison holds however long a busy machine stops us.
        QElapsedTimer horloge;
        horloge.start();
        const qint64 first = platform::Ticks();
        const qint64 apresPremier = horloge.elapsed();
        // "Last time" values start at 0: the first request after start-up must count as long past.
        QVERIFY(first >= platform::TickOrigin);
        QTest::qWait(60);
        const qint64 avantDernier = horloge.elapsed();
        const qint64 later = platform::Ticks();
        const qint64 apresDernier = horloge.elapsed();
        // Sixty a second.
        QVERIFY(later - first >= 3);
        // The lower bound counts only the time surely between the two readings, less one tick for
        // rounding. For example, 100 ms gives 6 - 1 = 5. The upper bound uses the whole span since
        // the timer started, plus one.
        QVERIFY2(later - first >= (avantDernier - apresPremier) * 60 / 1000 - 1, qPrintable(QString::number(later - first)));
        QVERIFY2(later - first <= apresDernier * 60 / 1000 + 1, qPrintable(QString::number(later - first)));
    }
};

QTEST_GUILESS_MAIN(TstResourceDir)
#include "tst_resourcedir.moc"
