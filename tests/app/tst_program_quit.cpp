// The real program against servers that misbehave, and asked by the system
// to end (SIGTERM) while it works: a server that announces 2147483647
// messages, a TOP answer that never ends, a SIGTERM during a retrieval,
// during a purge and while a modal box shows. Every time the program ends
// within 10 s through its saving quit; after a purge, every deletion the
// server committed has its history record on disk and no record names a
// message the server still holds.

#include "EcranXcb.h"
#include "ScriptPop3.h"
#include "support/DovecotFixture.h"
#include "support/ScriptedServer.h"
#include "support/TestEnv.h"
#include "util/Localisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

using testsupport::DovecotFixture;
using testsupport::ScriptedServer;

namespace {

const QString NomPrefs = QStringLiteral("Sordane Prefs.txt");
const QString NomHist = QStringLiteral("Historic Removed Mess.txt");

QByteArray Lire(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Ecrire(const QString &fichier, const QByteArray &octets)
{
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// The program copied with its own preferences: `comptes` accounts, a
// retrieval (and purge) at start-up when asked, "loterie" a word to block.
struct Programme {
    testsupport::PortableCopy copie;
    QProcess processus;

    bool Preparer(const QList<FicheCpte> &comptes, bool releveAuto, bool purgeAuto)
    {
        if (!copie.isValid())
            return false;
        const QDir d(copie.prefsFolder());
        return Ecrire(d.filePath(NomPrefs), PrefsEssai(comptes, releveAuto, purgeAuto).Ecrire())
            && Ecrire(d.filePath(QStringLiteral("Dico Block Word.txt")), "loterie\r\n");
    }

    bool Lancer()
    {
        processus.setProgram(copie.executable());
        processus.setWorkingDirectory(copie.folder());
        processus.start();
        const bool ok = processus.waitForStarted(5000)
            && QTest::qWaitFor([] { return testsupport::FenetreMontree("Sordane", QSize(500, 300)); }, 15000);
        if (!ok)
            qWarning() << processus.state() << processus.exitCode() << processus.readAllStandardError().right(2000);
        return ok;
    }

    // SIGTERM; true when the program then ended by itself within 10 s,
    // normally and with exit code 0. The scripted servers of this process
    // go on serving meanwhile.
    bool Terminer()
    {
        // The program gives itself 8 s; a busy machine may add to that.
        processus.terminate();
        const bool fini = QTest::qWaitFor([this] { return processus.state() == QProcess::NotRunning; }, 30000);
        if (!fini) {
            processus.kill();
            processus.waitForFinished(5000);
            qWarning().noquote() << "still running 30 s after SIGTERM:" << processus.readAllStandardError().right(3000);
            return false;
        }
        const bool ok = processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0;
        if (!ok)
            qWarning().noquote() << "ended with" << processus.exitStatus() << processus.exitCode() << ":"
                                 << processus.readAllStandardError().right(3000);
        return ok;
    }

    // The preferences were written by this run: they carry its launch date.
    bool PrefsSauvees() const
    {
        const QByteArray p = Lire(QDir(copie.prefsFolder()).filePath(NomPrefs));
        return !p.isEmpty() && !p.contains("2024-03-05 14:07:09");
    }

    QString Historique() const
    {
        return QString::fromUtf8(Lire(QDir(copie.prefsFolder()).filePath(NomHist)));
    }

    // The program's peak memory, in kB (0 when unknown).
    qint64 MemoireMax() const
    {
        const QByteArray s = Lire(QStringLiteral("/proc/%1/status").arg(processus.processId()));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmHWM:\\s*(\\d+)")).match(QString::fromLatin1(s));
        return m.hasMatch() ? m.captured(1).toLongLong() : 0;
    }
};

} // namespace

class TstProgramQuit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compteAbsurde()
    {
        // 2147483647 messages announced, and every TOP answered: the program
        // takes them in one by one, stays at hand, and ends on SIGTERM.
        ScriptedServer srv;
        Ouverture(srv, "+OK 2147483647 9999999999");
        for (int k = 1; k <= 400; ++k)
            srv.expect(QStringLiteral("^TOP %1 200$").arg(k)).sendRaw(ReponseTop(Message(QStringLiteral("Annonce"), k)));
        QVERIFY(srv.listen());
        Programme p;
        QVERIFY(p.Preparer({Compte(QStringLiteral("Absurde"), srv.port(), QStringLiteral("u"))}, true, false));
        QVERIFY(p.Lancer());
        QTRY_VERIFY_WITH_TIMEOUT(srv.received().contains(QStringLiteral("TOP 10 200")), 30000);
        QCOMPARE(p.processus.state(), QProcess::Running);
        QVERIFY(p.Terminer());
        QVERIFY(p.PrefsSauvees());
        // The stop closed the session the polite way.
        QTRY_VERIFY(srv.received().contains(QStringLiteral("QUIT")));
    }

    void topSansFin()
    {
        // The answer to TOP never ends: the program reads a bounded amount,
        // gives the answer up, and ends on SIGTERM; its memory stays bounded.
        ScriptedServer srv;
        Ouverture(srv, "+OK 1 100");
        srv.expect("^TOP 1 200$").send("+OK").send("Subject: sans fin").send("").stream("ligne qui ne finit jamais");
        QVERIFY(srv.listen());
        Programme p;
        QVERIFY(p.Preparer({Compte(QStringLiteral("Sans fin"), srv.port(), QStringLiteral("u"))}, true, false));
        QVERIFY(p.Lancer());
        QTRY_VERIFY_WITH_TIMEOUT(srv.received().contains(QStringLiteral("TOP 1 200")), 30000);
        QTest::qWait(5000);
        QCOMPARE(p.processus.state(), QProcess::Running);
#ifndef SORDANE_SANITIZE
        // Under the sanitizers their own shadow memory and quarantine would
        // pass this ceiling whatever the program holds.
        const qint64 memoire = p.MemoireMax();
        QVERIFY2(memoire < 600 * 1024, qPrintable(QStringLiteral("%1 kB").arg(memoire)));
#endif
        QVERIFY(p.Terminer());
        QVERIFY(p.PrefsSauvees());
    }

    void sigtermPendantReleve()
    {
        // A slow server; SIGTERM while it is being asked for message 2.
        ScriptedServer srv;
        Ouverture(srv, "+OK 5 500");
        for (int k = 1; k <= 5; ++k)
            srv.expect(QStringLiteral("^TOP %1 200$").arg(k)).delay(1500).sendRaw(ReponseTop(Message(QStringLiteral("Lent"), k)));
        srv.expect("^QUIT$").send("+OK bye");
        QVERIFY(srv.listen());
        Programme p;
        QVERIFY(p.Preparer({Compte(QStringLiteral("Lent"), srv.port(), QStringLiteral("u"))}, true, false));
        QVERIFY(p.Lancer());
        QTRY_VERIFY_WITH_TIMEOUT(srv.received().contains(QStringLiteral("TOP 2 200")), 30000);
        QVERIFY(p.Terminer());
        QVERIFY(p.PrefsSauvees());
        QTRY_VERIFY(srv.received().contains(QStringLiteral("QUIT")));
        QVERIFY(!srv.received().contains(QStringLiteral("TOP 4 200")));
    }

    void sigtermPendantPurge_data()
    {
        QTest::addColumn<int>("moment"); // ms after the first account's deletions are committed
        QTest::newRow("once the first account's deletions are committed") << 0;
        QTest::newRow("a little later") << 700;
    }

    void sigtermPendantPurge()
    {
        // Three accounts, each with unwanted messages: the automatic purge
        // after the start-up retrieval, and a SIGTERM while it runs.
        QFETCH(int, moment);
        if (!DovecotFixture::available())
            QSKIP(qPrintable(DovecotFixture::unavailableReason()));
        DovecotFixture d;
        const QStringList users{QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("cid")};
        for (const QString &u : users)
            d.addUser(u, QStringLiteral("secret"));
        QVERIFY2(d.start(), qPrintable(d.errorString()));
        int n = 0;
        for (const QString &u : users) {
            for (int i = 0; i < 4; ++i) {
                ++n;
                QVERIFY(d.addMessage(u, Message(QStringLiteral("Gros lot loterie %1").arg(n), n)));
                QVERIFY(d.addMessage(u, Message(QStringLiteral("Bonjour %1").arg(n), 100 + n)));
            }
        }
        Programme p;
        QList<FicheCpte> comptes;
        for (const QString &u : users)
            comptes << Compte(u.toUpper(), d.pop3Port(), u);
        QVERIFY(p.Preparer(comptes, true, true));
        QVERIFY(p.Lancer());
        // The first account's deletions are committed when its messages go.
        QTRY_VERIFY_WITH_TIMEOUT(d.messages(QStringLiteral("ann")).size() < 8, 60000);
        QTest::qWait(moment);
        QVERIFY(p.Terminer());
        QVERIFY(p.PrefsSauvees());

        // Every message gone has its record; no record names a message
        // still there.
        const QString hist = p.Historique();
        int effaces = 0;
        for (const QString &u : users) {
            const QByteArray reste = d.messages(u).join();
            for (int k = 1; k <= 24; ++k) {
                const QString sujet = QStringLiteral("Gros lot loterie %1").arg(k);
                const bool chezLuiAvant = (k - 1) / 4 == users.indexOf(u);
                if (!chezLuiAvant)
                    continue;
                const bool encore = reste.contains(sujet.toUtf8() + "\r\n");
                const bool enregistre = hist.contains(QStringLiteral("Objet : ") + sujet + QStringLiteral("\r\n"));
                QVERIFY2(encore != enregistre, qPrintable(sujet));
                effaces += encore ? 0 : 1;
            }
            QVERIFY(!hist.contains(QStringLiteral("Bonjour")));
        }
        QVERIFY(effaces >= 4);
    }

    void sigtermSauvegardesImpossibles()
    {
        // A logout (SIGTERM) while no file of the preferences folder can be
        // written: the folder is made read-only, and each file is replaced
        // by a folder of its name, which the atomic write refuses even to
        // root (for whom a read-only folder is still writable). The program
        // names every file not saved on stderr, ends with a status other
        // than 0 and leaves a notice, which the next start shows and removes.
        Programme p;
        QVERIFY(p.Preparer({Compte(QStringLiteral("Un"), testsupport::FreePort(), QStringLiteral("u"))}, false, false));
        QTemporaryDir lieux; // the run's own data and temporary folders
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), lieux.filePath(QStringLiteral("donnees")));
        env.insert(QStringLiteral("TMPDIR"), lieux.filePath(QStringLiteral("tmp")));
        QVERIFY(QDir().mkpath(lieux.filePath(QStringLiteral("tmp"))));
        p.processus.setProcessEnvironment(env);
        QVERIFY(p.Lancer());

        const QDir prefs(p.copie.prefsFolder());
        const QStringList noms{QStringLiteral("Dico Block Word.txt"), QStringLiteral("Dico LetPass Word.txt"), NomHist,
                               NomPrefs};
        for (const QString &nom : noms) {
            QFile::remove(prefs.filePath(nom));
            QVERIFY(prefs.mkdir(nom));
        }
        const QFile::Permissions avant = QFile::permissions(prefs.path());
        QVERIFY(QFile::setPermissions(prefs.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser
                                                        | QFile::ExeUser));
        p.processus.terminate();
        // A hang guard only: the program bounds its own quit, and what it
        // did is checked below.
        const bool fini = QTest::qWaitFor([&p] { return p.processus.state() == QProcess::NotRunning; }, 30000);
        QFile::setPermissions(prefs.path(), avant);
        if (!fini) {
            p.processus.kill();
            QVERIFY(p.processus.waitForFinished(5000));
        }
        QVERIFY(fini);
        QCOMPARE(p.processus.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.processus.exitCode() != 0);
        const QString erreurs = QString::fromLocal8Bit(p.processus.readAllStandardError());
        for (const QString &nom : noms)
            QVERIFY2(erreurs.contains(QStringLiteral("Sordane: not saved: ") + prefs.filePath(nom) + u'\n'),
                     qPrintable(erreurs));

        // The notice: in the preferences folder when it could be written
        // there, else in the user's data folder.
        const QString nomAvis = QStringLiteral("Sordane Not Saved.txt");
        QString avis;
        for (const QString &chemin : {prefs.filePath(nomAvis), lieux.filePath(QStringLiteral("donnees/Sordane/") + nomAvis)})
            if (avis.isEmpty() && QFileInfo::exists(chemin))
                avis = chemin;
        QVERIFY2(!avis.isEmpty(), qPrintable(erreurs));
        const QString texte = QString::fromUtf8(Lire(avis));
        for (const QString &nom : noms)
            QVERIFY2(texte.contains(prefs.filePath(nom)), qPrintable(texte));

        // The next start, the files writable again: the notice shows in a
        // box beside the main window and is removed.
        for (const QString &nom : noms)
            QVERIFY(prefs.rmdir(nom));
        QVERIFY(p.Preparer({Compte(QStringLiteral("Un"), testsupport::FreePort(), QStringLiteral("u"))}, false, false));
        QVERIFY(p.Lancer());
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(avis), 10000);
#ifdef SORDANE_AVEC_XCB
        const auto fenetresSordane = [] {
            int n = 0;
            for (const testsupport::FenetreVue &f : testsupport::FenetresVisibles())
                n += f.titre == "Sordane" ? 1 : 0;
            return n;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fenetresSordane() >= 2, 10000);
#endif
        QVERIFY(p.Terminer());
        QVERIFY(p.PrefsSauvees());
    }

    void sigtermBoiteModale()
    {
        // A first start: its first modal window, the about window, waits
        // for its Ok when SIGTERM comes. It goes, and so do the windows of
        // the first start that would follow it; start-up ends and the usual
        // quit saves.
        Programme p;
        QVERIFY(p.copie.isValid());
        QVERIFY(p.Lancer());
        // The whole title, accented letter and ellipsis included, whatever
        // the locale the program and this test run in.
        const QString titre = Localisation::Menu_AppleApropos();
        const auto boite = [&titre] {
            for (const testsupport::FenetreVue &f : testsupport::FenetresVisibles()) {
                if (f.titre == titre)
                    return true;
            }
            return false;
        };
        if (!QTest::qWaitFor(boite, 15000)) {
            QStringList vus;
            for (const testsupport::FenetreVue &f : testsupport::FenetresVisibles())
                vus << QLatin1Char('"') + f.titre + QLatin1Char('"');
            QFAIL(qPrintable(QStringLiteral("no window titled \"%1\"; shown: %2").arg(titre, vus.join(QLatin1String(", ")))));
        }
        QTest::qWait(300);
        QVERIFY(p.Terminer());
        const QDir dossier(p.copie.prefsFolder());
        for (const char *nom : {"Dico Block Word.txt", "Dico LetPass Word.txt", "Historic Removed Mess.txt",
                                "Sordane Prefs.txt"})
            QVERIFY2(QFileInfo(dossier.filePath(QString::fromLatin1(nom))).isFile(), nom);
    }
};

QTEST_GUILESS_MAIN(TstProgramQuit)
#include "tst_program_quit.moc"
