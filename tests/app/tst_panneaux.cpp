// The side windows through the real program, in process, with the program's
// own windows installed behind the main window's seam: the menu commands
// (À propos, Vérifier les mises à jour, Fenêtre › Journal) and the bottom-bar
// toggles open their windows; the first start shows the about window; the
// update check runs against a local HTTPS server from the menu (asked) and
// from the start-up (quiet); a retrieval fills the details panel and the
// count window, and a purge adds its records to the open history window.
#include "FenetresPremierDemarrage.h"

#include "app/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "prefs/PrefsModel.h"
#include "runs/RunsMess.h"
#include "support/DovecotFixture.h"
#include "support/HttpsFixture.h"
#include "support/TestEnv.h"
#include "ui/about/WinInfos.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/history/WinLog.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/main/WinMain.h"
#include "ui/panels/WinCpteMess.h"
#include "ui/panels/WinDetails.h"
#include "ui/pop3/WinSocket.h"
#include "update/VerifMaJ.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using testsupport::DovecotFixture;
using testsupport::HttpsFixture;

namespace {

const QString kAJour = QStringLiteral("Cette version est à jour.");
const QString kNouv = QStringLiteral("Une nouvelle mise à jour est disponible.");
const QString kImpo = QStringLiteral("Impossible de vérifier les mises à jour pour le moment, veuillez vérifier "
                                     "votre connexion internet ou réessayer plus tard.");

QByteArray versionFichier(const QString &ligne3)
{
    return (QStringLiteral("Release Notes Sordane\nhttps://sordane.invalid/telechargement\n") + ligne3
            + QStringLiteral("\n-- Un point\n"))
        .toUtf8();
}

QByteArray message(int n)
{
    return QStringLiteral("Message-ID: <m%1@ici.test>\r\nDate: Fri, 14 Jun 2024 10:%2:00 +0000\r\nFrom: Expediteur "
                          "%1 <e%1@ici.test>\r\nTo: moi@ici.test\r\nSubject: Message %1\r\n\r\nCorps du message "
                          "%1.\r\n")
        .arg(n)
        .arg(n, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// Closes the about window with its button once it is up; true when it was.
bool fermerAPropos(bool *vu)
{
    WinInfos *w = WinInfos::Visible();
    if (!w || !w->isVisible())
        return false;
    *vu = true;
    w->BoutonOk()->click();
    return true;
}

} // namespace

class TstPanneaux : public QObject
{
    Q_OBJECT

    App *app() const { return TheApp(); }
    WinMain *win() const { return WinMain::Instance(); }

    // A run of the program on a preferences folder of its own, with one
    // account unless `premier`; `avant` runs between the creation of the
    // main window and the end of start-up.
    void demarrer(bool premier = false, bool verifQuotidienne = false,
                  const std::function<void()> &avant = {},
                  const std::function<void(Prefs::PrefsModel &)> &preferences = {},
                  const std::function<void(QByteArray &)> &fichier = {})
    {
        m_dossier = std::make_unique<QTemporaryDir>();
        const QString prefs = m_dossier->filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        if (!premier) {
            Prefs::PrefsModel m;
            m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
            m.AutoCheckUpdt = verifQuotidienne;
            m.Comptes << Prefs::CompteDefaut(QStringLiteral("Compte 1"));
            if (preferences)
                preferences(m);
            QFile f(QDir(prefs).filePath(QStringLiteral("Sordane Prefs.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray octets = m.Ecrire();
            if (fichier)
                fichier(octets);
            f.write(octets);
        }
        app()->initProg = false;
        app()->DrapOkQuit = false;
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(m_dossier->path(), QString());
        app()->StartUp();
        if (avant)
            avant();
    }

    void demarre(bool premier = false)
    {
        demarrer(premier);
        QTRY_VERIFY(app()->initProg && Fncts::DrapMenu);
    }

    // The window's update check pointed at the fixture.
    void verifSur(const QString &cible)
    {
        VerifMaJ *v = win()->VerifMiseAJour();
        QUrl url = m_https.url(cible);
        if (cible == QLatin1String("untrusted"))
            url = m_https.untrustedUrl(QStringLiteral("a_jour_V.txt"));
        else if (cible == QLatin1String("refused"))
            url = QUrl(QStringLiteral("https://127.0.0.1:%1/Sordane_V.txt").arg(testsupport::FreePort()));
        v->SetUrl(url);
        v->Socket()->SetCaCertificates(m_https.caCertificates());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!WinMain::FenetresAppDonnees());
        if (HttpsFixture::available()) {
            QVERIFY(m_https.setFile(QStringLiteral("a_jour_V.txt"), versionFichier(QStringLiteral("v.3.1.8"))));
            QVERIFY(m_https.setFile(QStringLiteral("nouvelle_V.txt"), versionFichier(QStringLiteral("v.3.2"))));
            QVERIFY(m_https.setFile(QStringLiteral("inferieure_V.txt"), versionFichier(QStringLiteral("v.3.1.7"))));
            QVERIFY(m_https.setFile(QStringLiteral("grand_V.txt"),
                                    versionFichier(QStringLiteral("v.3.2")) + QByteArray(1024 * 1024 + 10, 'x')));
            QVERIFY2(m_https.start(), qPrintable(m_https.errorString()));
        }
    }

    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
        QTRY_VERIFY(!WinLog::Ouverte() && !WinCpteMess::Ouverte(false) && !WinCpteMess::Ouverte(true));
    }

    // The first start shows the about window, modally, before the purge
    // warning.
    void premierDemarrage()
    {
        platform::UiRecorder ui;
        FenetresPremierDemarrage premier;
        demarrer(true);
        QTRY_VERIFY_WITH_TIMEOUT(app()->initProg, 10000);
        QCOMPARE(premier.aPropos, 1);
        QCOMPARE(premier.prefs, 1);
        QCOMPARE(ui.dialogs.size(), 1); // the purge warning, after it
        QVERIFY(Fncts::DrapMenu);
    }

    void menuAPropos()
    {
        demarre();
        bool vu = false;
        bool tenue = true;
        QTimer::singleShot(50, this, [&] {
            tenue = !Fncts::DrapMenu;
            fermerAPropos(&vu);
        });
        QVERIFY(MenuBar1::AppleAPropos()->isEnabled());
        MenuBar1::AppleAPropos()->trigger();
        QVERIFY(vu);
        QVERIFY(tenue);
        QVERIFY(Fncts::DrapMenu);
    }

    // Fenêtre › Journal and the "✍" toggle.
    void journal()
    {
        demarre();
        app()->HistMessSupp = QStringLiteral("Objet : ancien\r\n") + QString(89, QLatin1Char('*'))
                              + QStringLiteral("\r\n");
        MenuBar1::WinLogMenu()->trigger();
        WinLog *w = WinLog::Ouverte();
        QVERIFY(w && w->isVisible());
        QVERIFY(win()->BevButtAffLog()->Value());
        QVERIFY(w->EditFieldLog()->toPlainText().startsWith(QStringLiteral("Objet : ancien")));
        win()->BevButtAffLog()->click();
        QTRY_VERIFY(!WinLog::Ouverte());
        QVERIFY(!win()->BevButtAffLog()->Value());
        win()->BevButtAffLog()->click();
        QVERIFY(WinLog::Ouverte());
        QVERIFY(win()->BevButtAffLog()->Value());
    }

    // The "✓" toggle shows and hides the details panel, which keeps its
    // contents; the "0" toggle opens and closes the count window.
    void boutons()
    {
        demarre();
        QVERIFY(WinDetails::Exists());
        WinDetails *d = WinDetails::Instance();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->StaticTextFin()->text(), QStringLiteral("Attente Relevé"));
        QCOMPARE(d->StaticTextNbSpam()->text(), QStringLiteral("0 spam(s)"));
        QCOMPARE(d->StaticTextTest()->text(), QStringLiteral("="));
        win()->BevButtDetails()->click();
        QVERIFY(d->isVisible());
        QVERIFY(win()->BevButtDetails()->Value());
        win()->BevButtDetails()->click();
        QVERIFY(!d->isVisible());
        QVERIFY(!win()->BevButtDetails()->Value());

        win()->BevButtAffCpteMess()->click();
        WinCpteMess *c = WinCpteMess::Ouverte(false);
        QVERIFY(c && c->isVisible());
        QVERIFY(win()->BevButtAffCpteMess()->Value());
        QTRY_COMPARE(c->Lignes().size(), 1);
        QCOMPARE(c->Lignes().first().Nom, QStringLiteral("Compte 1"));
        QCOMPARE(c->Lignes().first().Compte, QStringLiteral(" "));
        // Its Retrieve button follows the interface.
        Fncts::DrapMenu = false;
        app()->EnableMenuBoutons();
        QVERIFY(!c->PushButtRel()->isEnabled());
        Fncts::DrapMenu = true;
        app()->EnableMenuBoutons();
        QVERIFY(c->PushButtRel()->isEnabled());
        win()->BevButtAffCpteMess()->click();
        QTRY_VERIFY(!WinCpteMess::Ouverte(false));
        QVERIFY(!win()->BevButtAffCpteMess()->Value());
    }

    // The panel's two keys of the preferences: read at start-up (no
    // question for the box), written back at the quit.
    void preferencesDuPanneau()
    {
        platform::UiRecorder ui;
        demarrer(false, false, {}, [](Prefs::PrefsModel &m) {
            m.PasSuppSiIDdiff = false;
            m.FenetreDetails = QStringLiteral("300,400,292,134");
        });
        QTRY_VERIFY(app()->initProg && Fncts::DrapMenu);
        WinDetails *d = WinDetails::Instance();
        QVERIFY(!d->CheckBoxPasSupp()->isChecked());
        QCOMPARE(d->geometry().topLeft(), QPoint(300, 400));
        QVERIFY(ui.dialogs.isEmpty());
        d->CheckBoxPasSupp()->setChecked(true);
        d->setGeometry(310, 410, d->width(), d->height());

        Fenetres::QuitterApplication();
        QTRY_VERIFY(app()->DrapOkQuit && !win()->isVisible());
        QFile f(m_dossier->filePath(QStringLiteral("SordanePrefs/Sordane Prefs.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray prefs = f.readAll();
        QVERIFY(prefs.contains("Pas Supp si ID diff :@: True"));
        QVERIFY(prefs.contains("Fenetre Details :@: 310,410,292,134"));
    }

    // The session window is made and placed while the preferences are read:
    // at its saved place, pulled inside the screen, or docked below the main
    // window's right edge without one. A socket reset keeps the place, and
    // the quit writes back the place it has.
    void placeFenetreSocket_data()
    {
        QTest::addColumn<QString>("cadre"); // the line's value; empty: no line
        QTest::addColumn<QPoint>("place");  // (-1, -1): docked below the main window
        QTest::newRow("saved place") << QStringLiteral("300,300,64,64") << QPoint(300, 300);
        QTest::newRow("no saved place: docked") << QString() << QPoint(-1, -1);
        QTest::newRow("left of and above the screen") << QStringLiteral("-40,5,64,64") << QPoint(0, 38);
        QTest::newRow("two fields only") << QStringLiteral("120,200") << QPoint(120, 200);
    }
    void placeFenetreSocket()
    {
        QFETCH(QString, cadre);
        QFETCH(QPoint, place);
        platform::UiRecorder ui;
        demarrer(
            false, false, {},
            [&cadre](Prefs::PrefsModel &m) {
                m.FenetreWinMain = Prefs::Cadre{10, 50, 500, 300};
                m.FenetreSocket = cadre;
            },
            [&cadre](QByteArray &octets) {
                // The writer always writes the key: without a place, the line goes.
                if (!cadre.isEmpty())
                    return;
                QList<QByteArray> lignes = octets.split('\n');
                lignes.removeIf([](const QByteArray &l) { return l.startsWith("Fenetre Socket :@:"); });
                octets = lignes.join('\n');
            });
        QVERIFY(WinSocket::Exists());
        WinSocket *s = WinSocket::Instance();
        QVERIFY(!s->isVisible());
        QTRY_VERIFY(app()->initProg && Fncts::DrapMenu);
        if (place == QPoint(-1, -1)) {
            const QRect m = win()->geometry();
            QCOMPARE(m.topLeft(), QPoint(10, 50));
            place = QPoint(m.right() + 1 - s->width(), m.bottom() + 1 + 26);
        }
        QCOMPARE(s->geometry().topLeft(), place);
        QCOMPARE(s->size(), QSize(64, 64));

        // The socket reset at the end of a session: a new window, hidden, at
        // the same place.
        auto *moteur = dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur());
        QVERIFY(moteur);
        QPointer<WinSocket> ancienne = s;
        moteur->Runs().PosterRequete(ThrNoFenSocket, QStringLiteral("Close"));
        QTRY_VERIFY(!ancienne && WinSocket::Exists());
        QVERIFY(!WinSocket::Instance()->isVisible());
        QCOMPARE(WinSocket::Instance()->geometry().topLeft(), place);

        Fenetres::QuitterApplication();
        QTRY_VERIFY(app()->DrapOkQuit && !win()->isVisible());
        QFile f(m_dossier->filePath(QStringLiteral("SordanePrefs/Sordane Prefs.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ecrit = f.readAll();
        const QByteArray attendu =
            QStringLiteral("Fenetre Socket :@: %1,%2,64,64\r\n").arg(place.x()).arg(place.y()).toUtf8();
        QVERIFY2(ecrit.contains(attendu), ecrit.constData());
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join('\n')));
    }

    // The menu command against the local HTTPS server: every outcome is
    // reported. The start-up's daily check: quiet, only a newer version.
    void verification_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<bool>("discret");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explication");
        for (const bool discret : {false, true}) {
            const auto row = [discret](const char *nom) {
                return &QTest::newRow(qPrintable(QString::fromLatin1(nom) + (discret ? " quiet" : " asked")));
            };
            const auto siDemande = [discret](const QString &texte) { return discret ? QString() : texte; };
            const int bip = discret ? 0 : 1;
            *row("up to date") << "a_jour_V.txt" << discret << 0 << siDemande(kAJour) << siDemande("v.3.1.8");
            *row("newer") << "nouvelle_V.txt" << discret << (discret ? 1 : 0) << kNouv << "v.3.2\n• Un point";
            *row("lower") << "inferieure_V.txt" << discret << (discret ? 1 : 0) << kNouv << "v.3.1.7\n• Un point";
            *row("404") << "absent_V.txt" << discret << bip << siDemande(kImpo) << siDemande("Server Error 404");
            *row("bad certificate") << "untrusted" << discret << bip << siDemande(kImpo)
                                    << siDemande("Server Error 6");
            *row("refused connection") << "refused" << discret << bip << siDemande(kImpo)
                                       << siDemande("Server Error 1");
            *row("oversized file") << "grand_V.txt" << discret << bip << siDemande(kImpo)
                                   << siDemande("Server Error 1001");
        }
    }
    void verification()
    {
        QFETCH(QString, cible);
        QFETCH(bool, discret);
        QFETCH(int, beeps);
        QFETCH(QString, message);
        QFETCH(QString, explication);
        if (!HttpsFixture::available())
            QSKIP("needs /usr/bin/python3 and openssl");
        platform::UiRecorder ui;
        int reponses = 0;
        const auto compter = [&] {
            SocketVerMaJ *s = win()->VerifMiseAJour()->Socket();
            connect(s, &SocketVerMaJ::PageReceived, this, [&] { ++reponses; });
            connect(s, &SocketVerMaJ::Error, this, [&] { ++reponses; });
        };
        if (discret) {
            // The previous run was on an earlier day and the option is on.
            demarrer(false, true, [&] {
                verifSur(cible);
                compter();
            });
            QTRY_VERIFY(app()->initProg);
        } else {
            demarre();
            verifSur(cible);
            compter();
            QVERIFY(MenuBar1::AppleVMaJ()->isEnabled());
            MenuBar1::AppleVMaJ()->trigger();
            QVERIFY(win()->VerifMiseAJour()->Socket()->EnCours());
        }
        VerifMaJ *v = win()->VerifMiseAJour();
        QTRY_VERIFY_WITH_TIMEOUT(!v->Socket()->EnCours() && !v->Timer()->isActive() && Fncts::TexteVerMaJ.isEmpty()
                                     && Fncts::DrapMenu,
                                 30000);
        QCOMPARE(reponses, 1);
        QCOMPARE(ui.beeps, beeps);
        if (message.isEmpty()) {
            QCOMPARE(ui.dialogs.size(), 0);
        } else {
            QCOMPARE(ui.dialogs.size(), 1);
            QCOMPARE(ui.dialogs.first().message, message);
            QCOMPARE(ui.dialogs.first().explanation, explication);
        }
        QVERIFY(Fncts::AlertVerAjour);
    }

    // A retrieval fills the details panel and the count window; a purge adds
    // its records to the open history window.
    void releveEtPurge()
    {
        if (!DovecotFixture::available())
            QSKIP(qPrintable(DovecotFixture::unavailableReason()));
        DovecotFixture dovecot;
        dovecot.addUser(QStringLiteral("ann"), QStringLiteral("secret"));
        QVERIFY2(dovecot.start(), qPrintable(dovecot.errorString()));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(dovecot.addMessage(QStringLiteral("ann"), message(n)));

        platform::UiRecorder ui;
        demarre();
        // The dock badge has nothing to draw here: never a box.
        app()->DrBadgeIcon = true;
        auto *moteur = dynamic_cast<MoteurRunsWinMain *>(&WinMain::Moteur());
        QVERIFY(moteur);
        FicheCpte &c = win()->Comptes[0];
        c.UserCpte = QStringLiteral("ANN");
        c.UserEmail = QStringLiteral("moi@ici.test");
        c.UserNameIn = QStringLiteral("ann");
        c.UserPassIn = QStringLiteral("secret");
        c.PopServer = dovecot.host();
        c.PortEmail = dovecot.pop3Port();
        c.Include = true;
        win()->Liste().VerifDest = false;
        win()->BevButtAffCpteMess()->click();
        win()->BevButtDetails()->click();
        WinCpteMess *cpte = WinCpteMess::Ouverte(false);
        WinDetails *d = WinDetails::Instance();
        QTRY_COMPARE(cpte->Lignes().size(), 1);

        // The account's name while its session is open (request 7), the
        // numbers of every answer (request 8), its count (request 17).
        QStringList comptesVus;
        QTimer espion;
        connect(&espion, &QTimer::timeout, this, [&] {
            const QString t = d->EditFieldCpte()->text();
            if (!t.isEmpty() && !comptesVus.contains(t))
                comptesVus << t;
        });
        espion.start(1);
        QSignalSpy finReleve(&moteur->Runs(), &RunsMess::FinReleve);
        win()->BevButtRelever()->click();
        QVERIFY(finReleve.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win()->Etat.BtnReleverMessOn);
        espion.stop();
        QCOMPARE(win()->Liste().Lignes().ListCount(), 3);
        QCOMPARE(comptesVus, QStringList{"ANN"});
        QVERIFY(d->EditFieldCpte()->text().isEmpty());
        QCOMPARE(d->StaticTextFin()->text(), QStringLiteral("3 message(s)"));
        QCOMPARE(d->StaticTextTest()->text(), QStringLiteral("="));
        QCOMPARE(d->StaticTextTest()->palette().color(QPalette::WindowText), QColor(0x00, 0xC8, 0x00));
        QTRY_COMPARE(cpte->Lignes().first().Compte, QStringLiteral("3"));

        // The history window open, the second message purged.
        MenuBar1::WinLogMenu()->trigger();
        WinLog *journal = WinLog::Ouverte();
        QVERIFY(journal);
        const QString avant = journal->EditFieldLog()->toPlainText();
        win()->Liste().Lignes().SetSelection({1});
        win()->Liste().RevertMessages(1, QStringLiteral("spam"));
        win()->AppliquerBoutons();
        QSignalSpy finPurge(&moteur->Runs(), &RunsMess::FinPurge);
        win()->BevButtPurger()->click();
        QVERIFY(finPurge.wait(60000));
        QTRY_VERIFY(Fncts::DrapMenu && !win()->Etat.BtnSupprMessOn);
        QCOMPARE(dovecot.messages(QStringLiteral("ann")).size(), 2);
        const QString apres = journal->EditFieldLog()->toPlainText();
        QVERIFY(apres.startsWith(avant));
        QCOMPARE(apres.count(QStringLiteral("Message 2")), 1);
        QVERIFY(!apres.contains(QStringLiteral("Message 1")));
        QCOMPARE(apres, QString(app()->HistMessSupp).replace(QStringLiteral("\r\n"), "\n"));
        QCOMPARE(d->StaticTextFin()->text(), QStringLiteral("Attente Relevé"));
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join('\n')));
        app()->DrBadgeIcon = false;
    }

private:
    HttpsFixture m_https;
    std::unique_ptr<QTemporaryDir> m_dossier;
};

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    Ressources::SetFolder(testsupport::ResourceDir());
    TstPanneaux test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panneaux.moc"
