// The preferences window in the running program, in process, on a portable
// preferences folder of the test's own, against a private Dovecot: a first
// start opens it, an account typed into it is saved scrambled and then
// retrieves its messages; deleting or reordering accounts keeps the message
// list's rows on their accounts, so that a purge deletes only the messages
// marked red, on the right servers' mailboxes.
#include "FenetresPremierDemarrage.h"

#include "app/App.h"
#include "app/FenetresProgramme.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/Pop3Client.h"
#include "platform/UiServices.h"
#include "prefs/PrefsModel.h"
#include "pop3/SessionPop3.h"
#include "runs/RunsMess.h"
#include "support/DovecotFixture.h"
#include "support/TestEnv.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/WinMain.h"
#include "ui/prefs/ServicesComptes.h"
#include "ui/prefs/WinPrefs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using testsupport::DovecotFixture;

namespace {

// Drives the program's preferences window in process. Each test writes a preferences file into a
// temporary portable folder and starts the program on it with Demarrer. A 20 ms timer (Piloter)
// then acts on the window once it shows, because opening it does not return until it closes.
// Retrievals and purges run against a Dovecot fixture and are awaited through the FinReleve and
// FinPurge signals of the engine's runs object. Lignes and Objets compare the message list's rows
// and the server mailboxes after accounts are added, deleted or reordered, and cleanup deletes the
// main window so every test starts the program afresh.
const QString NomPrefs = QStringLiteral("Sordane Prefs.txt");

// The user and n go into the Message-ID, sender, recipient and subject; n also fills the Date's
// minutes, zero-padded to two digits, so n = 3 gives 10:03:00. The subject "user message n" is
// what MarquerSpam and Objets match on.
QByteArray Message(const QString &user, int n)
{
    return QStringLiteral("Message-ID: <%1-%2@ici.test>\r\nDate: Fri, 14 Jun 2024 10:%3:00 +0000\r\nFrom: Expediteur "
                          "<e%2@ailleurs.test>\r\nTo: %1@ici.test\r\nSubject: %1 message %2\r\n\r\nCorps %2.\r\n")
        .arg(user)
        .arg(n)
        .arg(n, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// The reorder dialog's answer, the rest as the program has it.
struct ServicesOrdre : ServicesComptes {
    // Indices of the current accounts in their new order: {2, 0, 1} puts the third account first,
    // then the first, then the second.
    QList<int> ordre;
    QString NomCompte(const QString &, const QString &) override { return QString(); }
    QList<int> OrdreComptes(const QList<FicheCpte> &) override { return ordre; }
    void ServeurEnvoi(TampSmtp &, bool, const QString &, const QString &) override {}
    QString EffAppKey(const QString &) override { return QStringLiteral("#"); }
    bool ToucheRaccourci() override { return false; }
    bool ToucheAlt() override { return false; }
};

// Types a text into a field as the user would: over all of it, selected.
void Taper(QLineEdit *champ, const QString &texte)
{
    // Focus and a full selection come first so the typed keys replace whatever the field already
    // holds, such as a default port, instead of being added to it.
    champ->setFocus();
    champ->selectAll();
    QTest::keyClicks(champ, texte);
}

} // namespace

class TstPrefsProgramme : public QObject
{
    Q_OBJECT

    App *app() const { return TheApp(); }
    WinMain *win() const { return WinMain::Instance(); }
    // The tests need the concrete engine for its Runs() signals and its POP3 session.
    MoteurRunsWinMain *moteur() const { return dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur()); }

    // Runs `pilote` on the preferences window once it shows; a window still
    // up after 30 seconds is let go, so a failing test ends.
    void Piloter(QTimer &t, const std::function<void(WinPrefs &)> &pilote)
    {
        // Shared pointers keep the flag and the clock alive after Piloter returns, and every
        // timeout of the connection sees the same pair.
        auto vu = std::make_shared<bool>(false);
        auto depuis = std::make_shared<QElapsedTimer>();
        // The 30 seconds run from this call, not from the moment the window shows.
        depuis->start();
        connect(&t, &QTimer::timeout, this, [vu, depuis, pilote] {
            WinPrefs *w = WinPrefs::Courante();
            // Ticks before the window exists or after it has closed do nothing.
            if (!w || !w->isVisible())
                return;
            // The pilot runs on the first tick that finds the window visible; later ticks only
            // watch the time limit.
            if (!*vu) {
                *vu = true;
                pilote(*w);
            } else if (depuis->elapsed() > 30000) {
                QWARN("the preferences window had to be let go");
                w->DrapMovableModal = false;
                w->Close();
            }
        });
        // The timer must run before the action that opens the window, since that action blocks
        // until the window closes.
        t.start(20);
    }

    // Clears the flags a previous start in this process left set, so tests can wait for initProg
    // and DrapMenu to become true again; the preferences location is set before StartUp reads it.
    void Demarrer(const QString &dossier)
    {
        app()->initProg = false;
        app()->DrapOkQuit = false;
        app()->ValSlidPause = 1;
        Fncts::DrapMenu = false;
        Fncts::ArretUrg = false;
        WinMain::SetLieuxPrefs(dossier, QString());
        app()->StartUp();
    }

    void Relever()
    {
        // The spy exists before the retrieval starts, so a quickly emitted FinReleve is not
        // missed.
        QSignalSpy fin(&moteur()->Runs(), &RunsMess::FinReleve);
        win()->BevBtnRelAct(0, false);
        QVERIFY(fin.wait(60000));
        // After the signal, this waits until the menus are back and the retrieve button is off
        // again.
        QTRY_VERIFY(Fncts::DrapMenu && !win()->Etat.BtnReleverMessOn);
    }

    void Purger()
    {
        QSignalSpy fin(&moteur()->Runs(), &RunsMess::FinPurge);
        win()->BevBtnPurgAct(false);
        QVERIFY(fin.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win()->Etat.BtnSupprMessOn);
    }

    // Marks red the listed message of that subject.
    void MarquerSpam(const QString &objet)
    {
        // Only the first row with that subject is selected and marked; the test fails when no row
        // matches.
        ListeMessages &l = win()->Liste();
        for (int r = 0; r < l.Lignes().ListCount(); ++r) {
            if (l.Lignes().Cell(r, ColObjet) == objet) {
                l.Lignes().SetSelection({r});
                l.RevertMessages(r, QStringLiteral("spam"));
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no row ") + objet));
    }

    // Each row as "No account-index account-name subject", in list order.
    QStringList Lignes() const
    {
        const LignesMess &l = win()->Liste().Lignes();
        QStringList out;
        // Each row gives, for example, "3 1 B b message 1": list number 3, account index 1,
        // account B.
        for (int r = 0; r < l.ListCount(); ++r)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(l.Cell(r, ColNo), l.Cell(r, ColCpteIdx), l.Cell(r, ColCpte), l.Cell(r, ColObjet));
        return out;
    }

    QStringList Objets(const DovecotFixture &d, const QString &user) const
    {
        QStringList l;
        for (const QByteArray &m : d.messages(user)) {
            // The offset 9 skips "Subject: ", and the length runs to the next carriage return, so
            // "Subject: b message 2\r\n" gives "b message 2".
            const qsizetype i = m.indexOf("Subject: ");
            l << QString::fromLatin1(m.mid(i + 9, m.indexOf('\r', i) - i - 9));
        }
        return l;
    }

    // Three accounts "A", "B", "C" of the users a, b, c, listed by a retrieval.
    void TroisComptesReleves(DovecotFixture &dovecot, QTemporaryDir &d)
    {
        for (const QString &u : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            dovecot.addUser(u, QStringLiteral("secret"));
        QVERIFY2(dovecot.start(), qPrintable(dovecot.errorString()));
        // A holds 2 messages, B 3 and C 2, so the retrieval lists 7 rows numbered 1 to 7, with
        // account indices 0 to 2.
        const QList<int> nb{2, 3, 2};
        Prefs::PrefsModel m;
        m.DateLaunch = QStringLiteral("2024-06-14 10:00:00");
        m.VerifierDestinataires = false;
        for (int i = 0; i < 3; ++i) {
            // 'a' + i gives the users a, b and c; their accounts are named in upper case.
            const QString u = QString(QLatin1Char('a' + i));
            for (int n = 1; n <= nb.at(i); ++n)
                QVERIFY(dovecot.addMessage(u, Message(u, n)));
            FicheCpte c = Prefs::CompteDefaut(u.toUpper());
            c.UserEmail = u + QStringLiteral("@ici.test");
            c.UserNameIn = u;
            c.UserPassIn = QStringLiteral("secret");
            c.PopServer = dovecot.host();
            c.PortEmail = dovecot.pop3Port();
            m.Comptes << c;
        }
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        QFile f(QDir(prefs).filePath(NomPrefs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m.Ecrire());
        f.close();
        // The program starts only once the whole file has been written and closed.
        Demarrer(d.path());
        QTRY_VERIFY(app()->initProg);
        Relever();
        QCOMPARE(Lignes(), (QStringList{"1 0 A a message 1", "2 0 A a message 2", "3 1 B b message 1",
                                        "4 1 B b message 2", "5 1 B b message 3", "6 2 C c message 1",
                                        "7 2 C c message 2"}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
    }

    // The services pointer may name a test's local object, so it is cleared; deleting the main
    // window lets the next Demarrer build a new one.
    void cleanup()
    {
        FenetresProgramme::SetServicesComptes(nullptr);
        if (WinMain::Exists())
            delete WinMain::Instance();
    }

    // An empty SordanePrefs folder makes this a first start: the preferences window opens on the
    // default account.
    void premierDemarrageCompteSaisiPuisReleve()
    {
        if (!DovecotFixture::available())
            QSKIP(qPrintable(DovecotFixture::unavailableReason()));
        DovecotFixture dovecot;
        dovecot.addUser(QStringLiteral("anne"), QStringLiteral("Secret-5"));
        QVERIFY2(dovecot.start(), qPrintable(dovecot.errorString()));
        QVERIFY(dovecot.addMessage(QStringLiteral("anne"), Message(QStringLiteral("anne"), 1)));
        QVERIFY(dovecot.addMessage(QStringLiteral("anne"), Message(QStringLiteral("anne"), 2)));

        platform::UiRecorder ui;
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkdir(QStringLiteral("SordanePrefs")));
        QTimer t;
        bool ouverte = false;
        Piloter(t, [&](WinPrefs &w) {
            ouverte = true;
            QCOMPARE(w.PopupMenuCompte()->currentText(), QStringLiteral("Compte par défaut"));
            QVERIFY(w.CheckBoxMobPref()->isChecked());
            Taper(w.EditFieldUserEmail(), QStringLiteral("anne@ici.test"));
            Taper(w.EditFieldUserNameIn(), QStringLiteral("anne"));
            Taper(w.EditFieldUserPassIn(), QStringLiteral("Secret-5"));
            Taper(w.EditFieldPopServer(), QStringLiteral("localhost"));
            Taper(w.EditFieldPortIn(), QString::number(dovecot.pop3sPort()));
            // Ticking the SSL box is what enables the SSL type field checked next.
            w.CheckBoxSSLin()->click();
            QVERIFY(w.EditFieldSSLTypeIn()->isEnabled());
            Taper(w.EditFieldSSLTypeIn(), QStringLiteral("5"));
            // "Enregistrer", then the purge warning after the window.
            ui.dialogAnswers = {1};
            w.PushButtonOk()->click();
        });
        FenetresPremierDemarrage aPropos(false); // the about window comes first
        Demarrer(d.path());
        QTRY_VERIFY(app()->initProg);
        // The pilot has run by the time start-up ends, so the timer can stop.
        t.stop();
        QVERIFY(ouverte);
        QCOMPARE(aPropos.aPropos, 1);
        // The question named the account; then a beep and the purge warning.
        QCOMPARE(ui.dialogs.size(), 2);
        QVERIFY(ui.dialogs.at(0).message.contains(QStringLiteral("“Compte par défaut”")));
        QCOMPARE(ui.dialogs.at(1).icon, qint16(1));

        // Saved at the close, the password scrambled.
        QFile f(QDir(d.filePath(QStringLiteral("SordanePrefs"))).filePath(NomPrefs));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        // The file never holds the password in clear, yet reading it back recovers it.
        QVERIFY(!octets.contains("Secret-5"));
        const Prefs::PrefsModel lu = Prefs::PrefsModel::Lire(octets, QString(), QString());
        QCOMPARE(lu.Comptes.size(), 1);
        QCOMPARE(lu.Comptes.at(0).UserPassIn, QStringLiteral("Secret-5"));
        QCOMPARE(lu.Comptes.at(0).PopServer, QStringLiteral("localhost"));
        QCOMPARE(lu.Comptes.at(0).PortEmail, dovecot.pop3sPort());
        QVERIFY(lu.Comptes.at(0).SecureSLin);
        QCOMPARE(lu.Comptes.at(0).SSLTypeIn, qint16(5));
        QCOMPARE(win()->Comptes.at(0).UserNameIn, QStringLiteral("anne"));

        // The Retrieve menu lists the account; a retrieval lists its messages.
        moteur()->Session().SetCaCertificates(dovecot.caCertificates());
        // The SSL type typed in held the connection to TLS 1.2, though the
        // server offers 1.3 too.
        QSsl::SslProtocol version = QSsl::UnknownProtocol;
        platform::Pop3Client *client = moteur()->Session().TCPSocketPop3();
        // The slot captures the negotiated protocol as soon as the connection is up, before the
        // session moves on.
        connect(client, &platform::Pop3Client::connectionEstablished, client,
                [&version, client] { version = client->sessionProtocol(); });
        Relever();
        QCOMPARE(Lignes(), (QStringList{"1 0 Compte par défaut anne message 1", "2 0 Compte par défaut anne message 2"}));
        QCOMPARE(win()->Comptes.at(0).NbMessage, 2);
        QCOMPARE(version, QSsl::TlsV1_2);
    }

    void prefsInutilisablesGardees_data()
    {
        // Each row is a preferences file that yields nothing usable, and says whether a first
        // start should follow.
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("premierDemarrage"); // no account was read whole
        Prefs::PrefsModel m;
        m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
        FicheCpte a = Prefs::CompteDefaut(QStringLiteral("Perso"));
        a.UserPassIn = QStringLiteral("secret");
        m.Comptes = {a, Prefs::CompteDefaut(QStringLiteral("Travail"))};
        const QByteArray valide = m.Ecrire();
        const QString texte = QString::fromUtf8(valide);
        QTest::newRow("valid two-account file re-saved as UTF-16")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(texte.utf16()), texte.size() * 2)
            << true;
        // A fixed seed gives the same 4096 bytes on every run; each byte is the top 8 bits of the
        // next 32-bit state.
        QByteArray hasard(4096, '\0');
        quint32 graine = 2024;
        for (char &c : hasard)
            c = char((graine = graine * 1103515245u + 12345u) >> 24);
        QTest::newRow("4 KB of random bytes") << hasard << true;
        // "Relever Auto" plus 5 keeps only "Relev", so the file ends in the middle of a global key
        // name.
        QTest::newRow("cut inside the global keys") << valide.left(valide.indexOf("Relever Auto") + 5) << true;
        // indexOf finds the first account's "Port Smtp" and lastIndexOf finds the second's, so
        // each cut falls inside that account's keys.
        QTest::newRow("cut inside the first account") << valide.left(valide.indexOf("Port Smtp") + 3) << true;
        // The first account is read and used; the cut one would be lost by a
        // .bak rolled over the file.
        QTest::newRow("cut inside the second account") << valide.left(valide.lastIndexOf("Port Smtp") + 3) << false;
    }

    void prefsInutilisablesGardees()
    {
        // A preferences file that is there but gives nothing usable: the
        // start says so and is a first start; the preferences window's
        // close and the quit both write, and the original stays beside the
        // new file, byte for byte, while the .bak keeps what it held.
        QFETCH(QByteArray, octets);
        QFETCH(bool, premierDemarrage);
        platform::UiRecorder ui;
        QTemporaryDir d;
        const QDir prefs(d.filePath(QStringLiteral("SordanePrefs")));
        QVERIFY(QDir().mkpath(prefs.path()));
        const auto ecrire = [](const QString &chemin, const QByteArray &b) {
            QFile f(chemin);
            return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
        };
        QVERIFY(ecrire(prefs.filePath(NomPrefs), octets));
        // The backup is seeded with known text so the test can show the new writes leave it as it
        // was.
        QVERIFY(ecrire(prefs.filePath(NomPrefs + QStringLiteral(".bak")), "an earlier backup"));

        FenetresPremierDemarrage premier;
        Demarrer(d.path());
        QTRY_VERIFY_WITH_TIMEOUT(app()->initProg, 15000);
        // The first-start windows were counted once only when no account could be read.
        QCOMPARE(premier.prefs, premierDemarrage ? 1 : 0);
        QTRY_VERIFY(ui.plainMessages.join(u'\n').contains(QStringLiteral("PrefsCharger, problem while reading file!")));
        const QString aCote = prefs.filePath(QStringLiteral("Sordane Prefs (illisible).txt"));
        // The aside copy is checked before the quit only on a first start, whose window close
        // writes it.
        if (premierDemarrage)
            QVERIFY(QFileInfo::exists(aCote)); // put aside by the window's close

        // Quitting writes the preferences again; the aside copy must still equal the original
        // bytes afterwards.
        Fenetres::QuitterApplication();
        QTRY_VERIFY(app()->DrapOkQuit && !win()->isVisible());
        QFile garde(aCote);
        QVERIFY(garde.open(QIODevice::ReadOnly));
        QCOMPARE(garde.readAll(), octets);
        QFile nouveau(prefs.filePath(NomPrefs));
        QVERIFY(nouveau.open(QIODevice::ReadOnly));
        QCOMPARE(Prefs::PrefsModel::Lire(nouveau.readAll(), QString(), QString()).Lecture.NbBlocsFermes, 1);
        QFile bak(prefs.filePath(NomPrefs + QStringLiteral(".bak")));
        QVERIFY(bak.open(QIODevice::ReadOnly));
        QCOMPARE(bak.readAll(), QByteArray("an earlier backup"));
    }

    void suppressionDuPremierDeTrois()
    {
        if (!DovecotFixture::available())
            QSKIP(qPrintable(DovecotFixture::unavailableReason()));
        DovecotFixture dovecot;
        QTemporaryDir d;
        platform::UiRecorder ui;
        TroisComptesReleves(dovecot, d);

        // Deleting account A (shown at the opening), then Ok.
        QTimer t;
        Piloter(t, [&](WinPrefs &w) {
            // The answer is set before the delete button, whose confirmation reads it.
            ui.dialogAnswers = {2}; // "Supprimer"
            w.BevButtSupp()->click();
            QCOMPARE(w.PopupMenuCompte()->count(), 2);
            w.PushButtonOk()->click();
        });
        // The preferences item must be enabled before trigger can open the window.
        app()->EnableMenuBoutons();
        QVERIFY(MenuBar1::ApplePrefs()->isEnabled());
        MenuBar1::ApplePrefs()->trigger();
        t.stop();
        QCOMPARE(win()->Comptes.size(), 2);
        // Rows are renumbered from 1, and B's and C's account indices drop by one once A is gone.
        QCOMPARE(Lignes(), (QStringList{"1 0 B b message 1", "2 0 B b message 2", "3 0 B b message 3",
                                        "4 1 C c message 1", "5 1 C c message 2"}));
        QCOMPARE(win()->Liste().NbTousMess, 5);

        // Account B's rows act on account B: its second message goes.
        MarquerSpam(QStringLiteral("b message 2"));
        Purger();
        // Only B's marked message leaves its server; A's mailbox is untouched though A was
        // deleted.
        QCOMPARE(Objets(dovecot, QStringLiteral("b")), (QStringList{"b message 1", "b message 3"}));
        QCOMPARE(Objets(dovecot, QStringLiteral("a")), (QStringList{"a message 1", "a message 2"}));
        QCOMPARE(Objets(dovecot, QStringLiteral("c")), (QStringList{"c message 1", "c message 2"}));
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join(QLatin1Char('\n'))));
    }

    void purgeApresReordonnancement()
    {
        if (!DovecotFixture::available())
            QSKIP(qPrintable(DovecotFixture::unavailableReason()));
        DovecotFixture dovecot;
        QTemporaryDir d;
        platform::UiRecorder ui;
        ServicesOrdre services;
        services.ordre = {2, 0, 1}; // C, A, B
        // The services are installed before start-up so the preferences window's reorder button
        // uses this order.
        FenetresProgramme::SetServicesComptes(&services);
        TroisComptesReleves(dovecot, d);

        QTimer t;
        Piloter(t, [&](WinPrefs &w) {
            w.BevButtReord()->click();
            QCOMPARE(w.PopupMenuCompte()->itemText(0), QStringLiteral("C"));
            QCOMPARE(w.TampIndex(), qint16(1)); // A, shown, now second
            w.PushButtonOk()->click();
        });
        app()->EnableMenuBoutons();
        MenuBar1::ApplePrefs()->trigger();
        t.stop();
        // The list follows the new order: C's rows first with index 0, then A and B, renumbered
        // from 1.
        QCOMPARE(Lignes(), (QStringList{"1 0 C c message 1", "2 0 C c message 2", "3 1 A a message 1",
                                        "4 1 A a message 2", "5 2 B b message 1", "6 2 B b message 2",
                                        "7 2 B b message 3"}));

        // One message of each account is marked, so the purge must reach all three servers and
        // take exactly those.
        MarquerSpam(QStringLiteral("c message 2"));
        MarquerSpam(QStringLiteral("a message 1"));
        MarquerSpam(QStringLiteral("b message 3"));
        Purger();
        QCOMPARE(Objets(dovecot, QStringLiteral("a")), QStringList{QStringLiteral("a message 2")});
        QCOMPARE(Objets(dovecot, QStringLiteral("b")), (QStringList{"b message 1", "b message 2"}));
        QCOMPARE(Objets(dovecot, QStringLiteral("c")), QStringList{QStringLiteral("c message 1")});
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join(QLatin1Char('\n'))));
        // The order written with the preferences is the new one.
        QFile f(QDir(d.filePath(QStringLiteral("SordanePrefs"))).filePath(NomPrefs));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Prefs::PrefsModel lu = Prefs::PrefsModel::Lire(f.readAll(), QString(), QString());
        QCOMPARE(lu.Comptes.size(), 3);
        QCOMPARE(lu.Comptes.at(0).UserCpte, QStringLiteral("C"));
        QCOMPARE(lu.Comptes.at(2).UserCpte, QStringLiteral("B"));
    }
};

int main(int argc, char **argv)
{
    // File types and the application object are set up before the test object; the resources
    // folder is set in initTestCase.
    FileTypes::_Initialize();
    App app(argc, argv);
    TstPrefsProgramme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prefs_programme.moc"
