#include "core/AppState.h"
#include "platform/UiServices.h"
#include "prefs/Historique.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kSep = QByteArray(89, '*') + "\r\n";

// A record of the history: its lines, an empty line and the separator line.
QByteArray Enreg(const QByteArray &corps)
{
    return "Taille : 1 Ko\r\nDe : a@b.test\r\n" + corps + "\r\n\r\n" + kSep;
}

// A history of `n` records of `taille` bytes each (separator included).
QByteArray Historique(int n, int taille, char remplissage = 'x')
{
    QByteArray h;
    for (int i = 0; i < n; ++i) {
        QByteArray e = Enreg(QByteArray());
        e = Enreg(QByteArray(taille - e.size(), remplissage));
        h += e;
    }
    return h;
}

QByteArray Contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstHistorique : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;

private Q_SLOTS:
    void coupeAscii_data()
    {
        QTest::addColumn<QByteArray>("histoire");
        QTest::addColumn<qint64>("limite");   // bytes
        QTest::addColumn<qint64>("debut");    // where the kept text starts, -1 for unchanged

        const QByteArray h = Historique(150, 1000); // 150,000 bytes, records of 1000
        QTest::newRow("within the limit") << h << qint64(150000) << qint64(-1);
        QTest::newRow("excess of 1: the first record goes") << Historique(100, 1000) + "y" << qint64(100000)
                                                           << qint64(1000);
        // Excess 50,000: the first separator that starts at or after byte
        // 50,000 is the one of record 50, which starts at byte 49,909.
        QTest::newRow("excess of 50,000") << h << qint64(100000) << qint64(51000);
        // Record 49's separator starts at byte 49,910 (counted from 1).
        QTest::newRow("separator starting on the search position") << h << qint64(150000 - 49910) << qint64(50000);
        QTest::newRow("separator starting one byte before it") << h << qint64(150000 - 49911) << qint64(51000);
    }

    void coupeAscii()
    {
        QFETCH(QByteArray, histoire);
        QFETCH(qint64, limite);
        QFETCH(qint64, debut);
        const QByteArray garde = Prefs::CouperHistorique(histoire, histoire.size() - limite);
        if (debut < 0) {
            QCOMPARE(garde, histoire);
            return;
        }
        QCOMPARE(garde, histoire.mid(debut));
        QVERIFY(garde.size() <= limite - 90);
    }

    void coupeMultioctet()
    {
        // 300 records of 1000 bytes, most of them two-byte characters: the
        // excess is counted and searched in bytes, so exactly the records that
        // must go are cut, never more.
        QByteArray h;
        for (int i = 0; i < 300; ++i) {
            const QByteArray vide = Enreg(QByteArray());
            QByteArray corps = QString(QChar(0x00E9)).toUtf8().repeated((1000 - vide.size()) / 2);
            if ((1000 - vide.size()) % 2)
                corps += 'x';
            h += Enreg(corps);
        }
        QCOMPARE(h.size(), 300000);
        const qint64 exces = h.size() - 200000;
        const QByteArray garde = Prefs::CouperHistorique(h, exces);
        QCOMPARE(garde.size(), 199000); // records 101 to 300: the limit, less one record at most
        QVERIFY(garde.startsWith("Taille : 1 Ko\r\n"));
        QVERIFY(!QString::fromUtf8(garde).contains(QChar::ReplacementCharacter));
    }

    void lignesDEtoilesQuiNeSontPasDesSeparateurs()
    {
        // A longer or shorter line of stars, or stars after text on a line,
        // do not close a record.
        const QByteArray piege = Enreg(QByteArray(100, '*') + "\r\n" + QByteArray(88, '*') + "\r\nvu : " + kSep
                                       + QByteArray(89, '*') + "+\r\n");
        const QByteArray suivant = Enreg("suivant");
        const QByteArray h = piege + suivant + Enreg("dernier");
        const QByteArray garde = Prefs::CouperHistorique(h, 1);
        QCOMPARE(garde, suivant + Enreg("dernier"));
    }

    void sansSeparateur()
    {
        // No separator at or after the excess: the text is cut at a line end
        // so that the limit holds and no character is split.
        const QByteArray h = QString(QStringLiteral("ligne é\r\n")).toUtf8().repeated(1000);
        const QByteArray garde = Prefs::CouperHistorique(h, 15);
        QVERIFY(garde.size() <= h.size() - 15);
        QVERIFY(garde.startsWith("ligne"));
        QCOMPARE(Prefs::CouperHistorique("pas de fin de ligne", 3), QByteArray());
        QCOMPARE(Prefs::CouperHistorique("abc", 0), QByteArray("abc"));
        QCOMPARE(Prefs::CouperHistorique(kSep, 1), QByteArray());
    }

    void sauverEtCharger()
    {
        platform::UiRecorder ui;
        AppState app;
        app.DossierPref = m_tmp.path();
        app.HistMaxTaille = 100;
        const QString fichier = QDir(m_tmp.path()).filePath(QStringLiteral("Historic Removed Mess.txt"));
        const QByteArray h = Historique(150, 1000, 'e');
        app.HistMessSupp = QString::fromUtf8(h);

        Prefs::HistSauver(app, fichier, "UTF-8");
        // Cut in memory before it is written.
        QCOMPARE(app.HistMessSupp.toUtf8(), h.mid(51000));
        QCOMPARE(Contenu(fichier), h.mid(51000));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(fichier).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);

        AppState relu;
        relu.HistMessSupp = QStringLiteral("avant");
        Prefs::HistCharger(relu, fichier, "UTF-8");
        QCOMPARE(relu.HistMessSupp, app.HistMessSupp);

        // A missing file leaves the history as it is, silently.
        Prefs::HistCharger(relu, fichier + QStringLiteral(".absent"), "UTF-8");
        QCOMPARE(relu.HistMessSupp, app.HistMessSupp);
        QCOMPARE(ui.beeps, 0);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void octetsInvalidesGardes_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QByteArray>("ajout"); // a purge's record appended before the save
        QTest::addColumn<qint32>("limite");    // thousands of bytes
        QTest::addColumn<QByteArray>("ecrit");
        const QByteArray a = Enreg("Objet : d\xE9j\xE0 vu");
        const QByteArray b = Enreg("Objet : caf\xC3\xA9");
        const QByteArray c = Enreg(QByteArray(1500, 'x') + "\xFF");
        QTest::newRow("no edit: the same bytes") << a + b << QByteArray() << 200 << a + b;
        QTest::newRow("a record added: the others keep their bytes")
            << a + b << Enreg("Objet : \xC3\xA0 venir") << 200 << a + b + Enreg("Objet : \xC3\xA0 venir");
        QTest::newRow("cut at the limit: what is kept keeps its bytes")
            << c + c + a << QByteArray() << 1 << a;
        QTest::newRow("a line end missing at the end") << QByteArray("x\r\ny\xE9") << QByteArray() << 200
                                                       << QByteArray("x\r\ny\xE9");
    }

    void octetsInvalidesGardes()
    {
        // A stray byte in the history (not UTF-8) costs only its own line:
        // the others keep their text, and its bytes are written back as they
        // came instead of a replacement character.
        QFETCH(QByteArray, fichier);
        QFETCH(QByteArray, ajout);
        QFETCH(qint32, limite);
        QFETCH(QByteArray, ecrit);
        platform::UiRecorder ui;
        QTemporaryDir d;
        const QString chemin = d.filePath(QStringLiteral("Historic Removed Mess.txt"));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fichier);
        f.close();
        AppState app;
        app.DossierPref = d.path();
        app.HistMaxTaille = limite;
        Prefs::HistCharger(app, chemin, "UTF-8");
        QVERIFY(!app.HistMessSupp.contains(QChar::ReplacementCharacter));
        if (fichier.contains("caf\xC3\xA9"))
            QVERIFY(app.HistMessSupp.contains(QStringLiteral("Objet : café\r\n")));
        if (fichier.contains("d\xE9j\xE0"))
            QVERIFY(app.HistMessSupp.contains(QStringLiteral("Objet : déjà vu\r\n")));
        app.HistMessSupp += QString::fromUtf8(ajout);
        Prefs::HistSauver(app, chemin, "UTF-8");
        QCOMPARE(Contenu(chemin), ecrit);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void enregistrerPendantLesRuns()
    {
        // Written after a purge: the file holds the cut history, while the
        // history in memory (what an open history window shows and points
        // into) stays whole until the quit cuts it.
        QTemporaryDir dossier;
        platform::UiRecorder ui;
        AppState app;
        app.DossierPref = dossier.path();
        app.HistMaxTaille = 100;
        const QByteArray h = Historique(150, 1000, 'e');
        app.HistMessSupp = QString::fromUtf8(h);

        Prefs::HistEnregistrer(app);
        QCOMPARE(Contenu(Prefs::CheminHist(app)), h.mid(51000));
        QCOMPARE(app.HistMessSupp.toUtf8(), h);
        QCOMPARE(ui.beeps, 0);
    }

    void exportEncodage()
    {
        platform::UiRecorder ui;
        AppState app;
        app.HistMaxTaille = 100;
        app.HistMessSupp = QString::fromUtf8(Enreg("Objet : été 2024 €"));
        const QString fichier = QDir(m_tmp.path()).filePath(QStringLiteral("Log Sordane.txt"));
        Prefs::HistSauver(app, fichier, "windows-1252");
        QVERIFY(Contenu(fichier).contains("Objet : \xE9t\xE9 2024 \x80\r\n"));
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void echecs()
    {
        platform::UiRecorder ui;
        AppState app;
        app.HistMaxTaille = 100;
        app.HistMessSupp = QStringLiteral("texte");
        const QString absent = QDir(m_tmp.path()).filePath(QStringLiteral("absent/Historic Removed Mess.txt"));
        Prefs::HistSauver(app, absent, "UTF-8");
        QTRY_COMPARE(ui.beeps, 3);
        QCOMPARE(ui.plainMessages,
                 QStringList{QStringLiteral("Error ! Please contact the authors.\nHistSauver, problem while writing file!")});

        // A folder in place of the file cannot be read: the history keeps its text.
        const QString dossier = QDir(m_tmp.path()).filePath(QStringLiteral("dossier.txt"));
        QVERIFY(QDir().mkpath(dossier));
        QFile garde(QDir(dossier).filePath(QStringLiteral("garde")));
        QVERIFY(garde.open(QIODevice::WriteOnly));
        garde.write("gardé");
        garde.close();
        Prefs::HistCharger(app, dossier, "UTF-8");
        QTRY_COMPARE(ui.beeps, 6);
        QCOMPARE(ui.plainMessages.last(),
                 QStringLiteral("Error ! Please contact the authors.\nHistCharger, problem while reading file!\n"
                                "The file is kept aside, under another name beside it, before the next save."));
        QCOMPARE(app.HistMessSupp, QStringLiteral("texte"));

        // What could not be read is never replaced by the part in memory:
        // the next write puts it aside first, once.
        QVERIFY(Prefs::HistSauver(app, dossier, "UTF-8"));
        QCOMPARE(Contenu(dossier), QByteArray("texte"));
        const QString aCote = QDir(m_tmp.path()).filePath(QStringLiteral("dossier (illisible).txt"));
        QCOMPARE(Contenu(QDir(aCote).filePath(QStringLiteral("garde"))), QByteArray("gardé"));
        app.HistMessSupp = QStringLiteral("texte 2");
        QVERIFY(Prefs::HistSauver(app, dossier, "UTF-8"));
        QCOMPARE(Contenu(dossier), QByteArray("texte 2"));
        QVERIFY(!QFileInfo::exists(QDir(m_tmp.path()).filePath(QStringLiteral("dossier (illisible 2).txt"))));
    }

    // Whether a purge's records can be written, asked before the purge
    // deletes: the answer, and nothing on disk changed by the asking. The
    // faults made with modes are an ordinary user's: root's rights get past
    // them, so those rows skip under root; the others hold for everyone.
    void inscriptible_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("attendu");
        QTest::addColumn<bool>("sousRootAussi");
        QTest::newRow("no history yet") << "absent" << true << true;
        QTest::newRow("history file") << "fichier" << true << true;
        QTest::newRow("folder in place of the file") << "dossier" << false << true;
        QTest::newRow("pipe in place of the file") << "tube" << false << true;
        QTest::newRow("link to a folder that is gone") << "lienPerdu" << false << true;
        QTest::newRow("preferences folder gone") << "sansDossier" << false << true;
        QTest::newRow("preferences folder is a file") << "dossierFichier" << false << true;
        QTest::newRow("file that cannot be read") << "illisible" << false << false;
        QTest::newRow("file that cannot be written") << "protege" << false << false;
        QTest::newRow("folder that cannot be written") << "lectureSeule" << false << false;
    }
    void inscriptible()
    {
        QFETCH(QString, cas);
        QFETCH(bool, attendu);
        QFETCH(bool, sousRootAussi);
        if (!sousRootAussi && ::geteuid() == 0)
            QSKIP("root reads and writes past these modes");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        AppState app;
        app.HistMaxTaille = 100;
        app.DossierPref = tmp.path();
        if (cas == QLatin1String("sansDossier"))
            app.DossierPref = tmp.filePath(QStringLiteral("parti"));
        if (cas == QLatin1String("dossierFichier")) {
            app.DossierPref = tmp.filePath(QStringLiteral("Sordane Prefs"));
            QFile f(app.DossierPref);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString fichier = Prefs::CheminHist(app);
        const QByteArray avant = Historique(2, 200);
        const bool avecFichier = cas == QLatin1String("fichier") || cas == QLatin1String("illisible")
                                 || cas == QLatin1String("protege") || cas == QLatin1String("lectureSeule");
        if (avecFichier) {
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(avant);
        }
        if (cas == QLatin1String("illisible"))
            QVERIFY(::chmod(QFile::encodeName(fichier).constData(), S_IWUSR) == 0);
        if (cas == QLatin1String("protege"))
            QVERIFY(::chmod(QFile::encodeName(fichier).constData(), S_IRUSR) == 0);
        if (cas == QLatin1String("lectureSeule"))
            QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), S_IRUSR | S_IXUSR) == 0);
        // The modes go back whatever the outcome, so the folder can be removed.
        const auto remettre = qScopeGuard([&] {
            ::chmod(QFile::encodeName(tmp.path()).constData(), S_IRWXU);
            ::chmod(QFile::encodeName(fichier).constData(), S_IRUSR | S_IWUSR);
        });
        if (cas == QLatin1String("dossier"))
            QVERIFY(QDir().mkpath(fichier));
        if (cas == QLatin1String("tube"))
            QVERIFY(::mkfifo(QFile::encodeName(fichier).constData(), 0600) == 0);
        if (cas == QLatin1String("lienPerdu"))
            QVERIFY(QFile::link(tmp.filePath(QStringLiteral("parti/Historique.txt")), fichier));
        const QStringList lignes = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot
                                                              | QDir::System);

        QCOMPARE(Prefs::HistInscriptible(app), attendu);

        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
                 lignes);
        if (avecFichier) {
            ::chmod(QFile::encodeName(fichier).constData(), S_IRUSR | S_IWUSR);
            QCOMPARE(Contenu(fichier), avant);
        }
    }

    // The disk must have room for a history at its limit, 100 KB at least;
    // a disk that does not say how much is free is not refused.
    void inscriptibleSelonLEspaceLibre_data()
    {
        QTest::addColumn<int>("limiteKo");
        QTest::addColumn<qint64>("libre");
        QTest::addColumn<bool>("attendu");
        QTest::newRow("the limit free") << 100 << qint64(100000) << true;
        QTest::newRow("one byte short") << 100 << qint64(99999) << false;
        QTest::newRow("a larger limit free") << 5000 << qint64(5000000) << true;
        QTest::newRow("a larger limit one byte short") << 5000 << qint64(4999999) << false;
        QTest::newRow("a smaller limit still needs 100 KB") << 20 << qint64(99999) << false;
        QTest::newRow("nothing free") << 100 << qint64(0) << false;
        QTest::newRow("free space unknown") << 100 << qint64(-1) << true;
    }
    void inscriptibleSelonLEspaceLibre()
    {
        QFETCH(int, limiteKo);
        QFETCH(qint64, libre);
        QFETCH(bool, attendu);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        AppState app;
        app.HistMaxTaille = limiteKo;
        app.DossierPref = tmp.path();
        static qint64 s_libre;
        static QString s_demande;
        s_libre = libre;
        s_demande.clear();
        const auto disque = [](const QString &dossier) {
            s_demande = dossier;
            return s_libre;
        };
        QCOMPARE(Prefs::HistInscriptible(app, disque), attendu);
        // Asked of the history's own folder, the disk it is written to.
        QCOMPARE(QDir(s_demande).canonicalPath(), QDir(tmp.path()).canonicalPath());
    }
};

QTEST_GUILESS_MAIN(TstHistorique)
#include "tst_historique.moc"
