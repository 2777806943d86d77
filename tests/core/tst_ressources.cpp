/*
 * Tests Ressources, which loads the shipped sounds, pictures and text tables from a settable
 * folder, hands out cached objects and reports each problem through a reporter callback, and
 * FileTypes. init runs before every test: it copies every shipped file into a fresh temporary
 * folder, points Ressources at it, clears the cache and the collected reports. Each test then
 * removes or spoils files and checks what the accessors return and how many reports arrive. Sounds
 * that fail stay failed, while pictures are tried again on a later call.
 */
#include "core/FileTypes.h"
#include "core/Ressources.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstRessources : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Every message handed to the problem reporter, in arrival order.
    QStringList m_reports;

    // Puts one shipped file back after a test has removed it.
    void copyIn(const QString &name)
    {
        QVERIFY(QFile::copy(QDir(testsupport::ResourceDir()).filePath(name), m_dir.filePath(name)));
    }

private Q_SLOTS:
    void init()
    {
        // A fresh resource folder holding every shipped file.
        QVERIFY(m_dir.isValid());
        // The temporary folder is kept across tests, so it is emptied and made again to undo the
        // last test's changes.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        QVERIFY(testsupport::CopyTree(testsupport::ResourceDir(), m_dir.path()));
        Ressources::SetFolder(m_dir.path());
        // Without this, objects and failures from the previous test would stay cached.
        Ressources::ResetCache();
        m_reports.clear();
        Ressources::SetProblemReporter([this](const QString &m) { m_reports << m; });
    }

    void everyShippedFileLoads()
    {
        for (auto *s : {Ressources::Bop(), Ressources::Msg(), Ressources::RadioBeep_t(), Ressources::TuutTuut(),
                        Ressources::Whit(), Ressources::Zoum(), Ressources::Mail_Sent_t()})
            QVERIFY(s != nullptr);
        for (auto *p : {Ressources::IconApp_128(), Ressources::ImgConnect(), Ressources::PtitPointRouge(),
                        Ressources::PtitPointGris(), Ressources::PtitPointVert()}) {
            QVERIFY(p != nullptr);
            QVERIFY(!p->isNull());
        }
        // Three densities of the same picture.
        QCOMPARE(Ressources::PtitPointVert()->availableSizes().size(), 3);
        QVERIFY(!Ressources::Z_ListeCodeUTF8().isEmpty());
        QVERIFY(!Ressources::Z_Tab_Dec_Hor().isEmpty());
        QVERIFY(!Ressources::Z_hexa_to_utf8().isEmpty());
        QVERIFY(!Ressources::Z_octal_Escaped_To_text().isEmpty());
        // A full set of shipped files must load without a single report.
        QVERIFY2(m_reports.isEmpty(), qPrintable(m_reports.join('\n')));
    }

    void accessorsHandOutTheSameObject()
    {
        platform::Sound *a = Ressources::Bop();
        // The volume set here is seen on the next call, so the same object is handed out, not a
        // new load.
        a->setVolume(0.25);
        QCOMPARE(Ressources::Bop(), a);
        QCOMPARE(Ressources::Bop()->volume(), 0.25);
        QCOMPARE(Ressources::PtitPointRouge(), Ressources::PtitPointRouge());
    }

    void aMissingSoundIsTriedOnceAndReportedOnce()
    {
        QVERIFY(QFile::remove(m_dir.filePath("Zoum.wav")));
        QCOMPARE(Ressources::Zoum(), nullptr);
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports.first().contains("Zoum.wav"));
        copyIn("Zoum.wav");
        // The first failure of a sound is kept: restoring the file brings nothing back and no new
        // report comes.
        QCOMPARE(Ressources::Zoum(), nullptr);
        QCOMPARE(m_reports.size(), 1);
    }

    void aMissingPictureIsTriedAgainLater()
    {
        QVERIFY(QFile::remove(m_dir.filePath("PtitPointVert.png")));
        QCOMPARE(Ressources::PtitPointVert(), nullptr);
        QCOMPARE(Ressources::PtitPointVert(), nullptr);
        // Two misses of a picture still give a single report.
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports.first().contains("PtitPointVert.png"));
        copyIn("PtitPointVert.png");
        // Unlike a sound, a picture is loaded once its file is back.
        QVERIFY(Ressources::PtitPointVert() != nullptr);
    }

    void badFilesGiveNoneAndAMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind"); // 0 text garbage, 1 folder in the way, 2 FIFO, 3 oversized
        QTest::newRow("sound that is not a WAV") << "Bop.wav" << 0;
        QTest::newRow("folder named like a sound") << "Msg.wav" << 1;
        QTest::newRow("FIFO named like a sound") << "Whit.wav" << 2;
        QTest::newRow("huge sound") << "TuutTuut.wav" << 3;
        QTest::newRow("picture that is not a PNG") << "ImgConnect.png" << 0;
        QTest::newRow("folder named like a table") << "Z_Tab_Dec_Hor.txt" << 1;
    }

    void badFilesGiveNoneAndAMessage()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        const QString path = m_dir.filePath(file);
        QVERIFY(QFile::remove(path));
        if (kind == 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not what it claims to be");
        } else if (kind == 1) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == 2) {
            // The FIFO is made through the shell's mkfifo, so this row needs a POSIX system.
            QCOMPARE(::system(qPrintable(QStringLiteral("mkfifo '%1'").arg(path))), 0);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A RIFF/WAVE header then a size one byte over platform::Sound::MaxBytes, so only the
            // size can reject it.
            f.write("RIFF\0\0\0\0WAVE", 12);
            QVERIFY(f.resize(platform::Sound::MaxBytes + 1));
        }
        bool none = false;
        if (file == "Bop.wav") none = !Ressources::Bop();
        else if (file == "Msg.wav") none = !Ressources::Msg();
        else if (file == "Whit.wav") none = !Ressources::Whit();
        else if (file == "TuutTuut.wav") none = !Ressources::TuutTuut();
        else if (file == "ImgConnect.png") none = !Ressources::ImgConnect();
        else if (file == "Z_Tab_Dec_Hor.txt") none = Ressources::Z_Tab_Dec_Hor().isEmpty();
        QVERIFY(none);
        // Exactly one report, naming the spoiled file.
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports.first().contains(file));
    }

    void aMissingFolderIsReportedOnceByName()
    {
        const QString gone = m_dir.filePath(QStringLiteral("nowhere"));
        // A folder that does not exist gives empty results for every kind and a single report
        // naming the folder in native separators, not one per file.
        Ressources::SetFolder(gone);
        QCOMPARE(Ressources::Bop(), nullptr);
        QCOMPARE(Ressources::PtitPointRouge(), nullptr);
        QVERIFY(Ressources::Z_ListeCodeUTF8().isEmpty());
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports.first().contains(QDir::toNativeSeparators(gone)));
    }

    void fileTypes()
    {
        FileTypes::_Initialize();
        // Three types are registered after initializing.
        QCOMPARE(FileTypes::pAllFileTypes().size(), 3);
        QCOMPARE(FileTypes::QueApp().toText(), QStringLiteral("appli"));
        QCOMPARE(FileTypes::QueText().toText(), QStringLiteral("text"));
        const QStringList registered = FileTypes::Registered();
        // Registered lists appli, text/plain and text in that order.
        QCOMPARE(registered, QStringList({"appli", "text/plain", "text"}));
        FileTypes::QueApp().toText();
        // Asking for a type's text again registers nothing new.
        QCOMPARE(FileTypes::Registered(), registered);
        // Matching goes by the last suffix, whatever its case and with spaces in the name; a name
        // ending in .bak does not match though it holds .txt.
        QVERIFY(FileTypes::QueText().matches("Log Sordane.TXT"));
        QVERIFY(!FileTypes::QueText().matches("Log.txt.bak"));
        QCOMPARE(FileTypes::QueText().dialogFilter(), QStringLiteral("text (*.txt)"));
    }
};

QTEST_MAIN(TstRessources)
#include "tst_ressources.moc"
