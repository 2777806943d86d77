// The program's start-up and quit, in process, on a preferences folder of the
// test's own: a first start and the quit that saves the word lists, the
// history and the preferences in that order; a second start that reads them
// back; the starts that give up (no preferences folder, Quit in the password
// prompt) and write nothing; a close while busy; an unreadable preferences
// file; the menu commands; the reopen request.
#include "app/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/TickClock.h"
#include "platform/UiServices.h"
#include "prefs/AvisNonSauves.h"
#include "prefs/Historique.h"
#include "prefs/PrefsModel.h"
#include "support/TestEnv.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/MoteurRuns.h"
#include "ui/main/WinMain.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString NomPrefs = QStringLiteral("Sordane Prefs.txt");
const QString NomBloquer = QStringLiteral("Dico Block Word.txt");
const QString NomPasser = QStringLiteral("Dico LetPass Word.txt");
const QString NomHist = QStringLiteral("Historic Removed Mess.txt");

// What happened, in order, across the dialogs, beeps and windows.
QStringList g_journal;

class UiJournal : public platform::UiRecorder
{
public:
    void Beep() override
    {
        g_journal << QStringLiteral("bip");
        UiRecorder::Beep();
    }
    qint16 MessageDialog(const platform::MessageDialogRequest &r) override
    {
        g_journal << QStringLiteral("dialogue");
        return UiRecorder::MessageDialog(r);
    }
};

class FenetresTest : public FenetresApp
{
public:
    void WinInfos_ShowModal() override { g_journal << QStringLiteral("WinInfos"); }
    void WinPrefs_ShowModal() override { g_journal << QStringLiteral("WinPrefs"); }
    void WinPassword_ShowModal(QString &p) override
    {
        g_journal << QStringLiteral("WinPassword");
        motDePasse(p);
    }
    void VerifMaJ() override { g_journal << QStringLiteral("VerifMaJ"); }
    std::function<void(QString &)> motDePasse = [](QString &p) { p.prepend(QLatin1Char('\t')); };
};

class MoteurTest : public MoteurRuns
{
public:
    void BevBtnRelAct(qint16 menu, bool autom) override { releves << QStringLiteral("%1 %2").arg(menu).arg(autom); }
    void BevBtnPurgAct(bool autom) override { purges << autom; }
    void TraitArretUrg() override { ++arrets; }
    QStringList releves;
    int arrets = 0;
    QList<bool> purges;
};

QStringList contenu(const QString &dossier)
{
    QStringList l = QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    return l;
}

QByteArray lire(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A preferences file with one account.
void ecrirePrefs(const QString &dossier, const QString &motDePasse = QString(), bool garderOuvert = false)
{
    Prefs::PrefsModel m;
    m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
    m.AppPassW = motDePasse;
    m.PasQuitQdClose = garderOuvert;
    FicheCpte c = Prefs::CompteDefaut(QStringLiteral("Compte 1"));
    c.UserNameIn = QStringLiteral("anne");
    c.UserPassIn = QStringLiteral("pw");
    c.PopServer = QStringLiteral("pop.exemple.test");
    m.Comptes << c;
    QFile f(QDir(dossier).filePath(NomPrefs));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(m.Ecrire());
}

QString nomEtape(ReglesApp::Sauvegarde s)
{
    switch (s) {
    case ReglesApp::Sauvegarde::Dicos: return QStringLiteral("Dicos");
    case ReglesApp::Sauvegarde::FermerWinLog: return QStringLiteral("FermerWinLog");
    case ReglesApp::Sauvegarde::FermerCpteMess: return QStringLiteral("FermerCpteMess");
    case ReglesApp::Sauvegarde::Hist: return QStringLiteral("Hist");
    case ReglesApp::Sauvegarde::Prefs: return QStringLiteral("Prefs");
    }
    return QString();
}

} // namespace

class TstDemarrage : public QObject
{
    Q_OBJECT

    App *app() const { return TheApp(); }
    WinMain *win() const { return WinMain::Instance(); }

    // One run of the program on the preferences found in `programme`
    // ("SordanePrefs") or in `systeme`.
    void demarrer(const QString &programme, const QString &systeme = QString())
    {
        App *a = app();
        a->initProg = false;
        a->DrapOkQuit = false;
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(programme, systeme);
        a->StartUp();
    }

    // The quit with its saves: the files of the folder at each step.
    QStringList quitter(const QString &dossier)
    {
        QStringList etapes;
        connect(win(), &WinMain::EtapeQuit, this, [&etapes, dossier](ReglesApp::Sauvegarde s) {
            etapes << nomEtape(s) + QLatin1Char(':') + contenu(dossier).join(QLatin1Char(','));
        });
        // The Quit command: the main window refuses and its quit timer
        // carries the quit on.
        Fenetres::QuitterApplication();
        if (!QTest::qWaitFor([this] { return app()->DrapOkQuit && !win()->isVisible(); }, 5000))
            etapes << QStringLiteral("not quit");
        return etapes;
    }

private Q_SLOTS:
    void init()
    {
        g_journal.clear();
        app()->QuitSystemeDemande = false;
        Fncts::ArretsEnCours = 0;
        WinMain::SetFenetresApp(&m_fenetres);
        WinMain::SetMoteurRuns(&m_moteur);
        m_fenetres = FenetresTest();
        m_moteur = MoteurTest();
    }

    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
        WinMain::SetFenetresApp(nullptr);
        WinMain::SetMoteurRuns(nullptr);
    }

    void premierDemarragePuisQuitter()
    {
        UiJournal ui;
        QVERIFY(QDir(m_portable.path()).mkdir(QStringLiteral("SordanePrefs")));
        const QString prefs = m_portable.filePath(QStringLiteral("SordanePrefs"));
        demarrer(m_portable.path());
        QVERIFY(!win()->isVisible());
        QCOMPARE(win()->ThrText, QStringLiteral("True"));
        QTRY_VERIFY(app()->initProg);

        // Shown, then the about window, the preferences window, a beep and
        // the purge warning, in that order; no password prompt.
        QVERIFY(win()->isVisible());
        QVERIFY(app()->WMvisible);
        QCOMPARE(g_journal, (QStringList{"WinInfos", "WinPrefs", "bip", "dialogue"}));
        QCOMPARE(ui.dialogs.size(), 1);
        const QString lireCeci = Localisation::Txt_LireCeci();
        QCOMPARE(ui.dialogs.at(0).message, Fncts::FracTexte(lireCeci, 1) + Localisation::Btn_Purger_HT()
                                               + Fncts::FracTexte(lireCeci, 2));
        QCOMPARE(ui.dialogs.at(0).action, QStringLiteral("Ok"));
        QVERIFY(ui.dialogs.at(0).cancel.isEmpty() && ui.dialogs.at(0).alternate.isEmpty());
        QCOMPARE(ui.dialogs.at(0).icon, qint16(1));
        QVERIFY(app()->AppPassW.isEmpty());
        QCOMPARE(win()->Comptes.size(), 1);
        QCOMPARE(win()->Comptes.at(0).NbMessage, -1);

        // The interface is free, the rules applied, the list sorted on "No".
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(MenuBar1::Fich_Relever()->isEnabled());
        QVERIFY(!MenuBar1::Fich_Purger()->isEnabled());
        QVERIFY(!MenuBar1::FichierStop()->isEnabled());
        QVERIFY(win()->BevButtRelever()->isEnabled());
        QVERIFY(!win()->BevButtPurger()->isEnabled());
        QVERIFY(MenuBar1::WinProgMenu()->isChecked());
        QCOMPARE(win()->Liste().Lignes().SortedColumn(), int(ColNo));
        QVERIFY(Fncts::AlertVerAjour);
        QVERIFY(!g_journal.contains(QStringLiteral("VerifMaJ")));
        QCOMPARE(contenu(prefs), QStringList()); // nothing written before the quit

        // What the run changed, to be read back by the next start.
        win()->Liste().Bloquer().Remplacer({QStringLiteral("loterie gagnante")});
        app()->HistMessSupp = QStringLiteral("Objet : essai\r\n") + QString(89, QLatin1Char('*')) + QStringLiteral("\r\n");
        win()->Comptes[0].UserCpte = QStringLiteral("Boîte d'essai");
        win()->Comptes[0].PortEmail = 40000;
        win()->Comptes[0].PortSmtp = 65535;

        const QStringList etapes = quitter(prefs);
        const QString dicos = NomBloquer + QLatin1Char(',') + NomPasser;
        QCOMPARE(etapes, (QStringList{
                             "Dicos:" + dicos,
                             "FermerCpteMess:" + dicos,
                             "Hist:" + dicos + QLatin1Char(',') + NomHist,
                             "Prefs:" + dicos + QLatin1Char(',') + NomHist + QLatin1Char(',') + NomPrefs,
                         }));
        QVERIFY(!Fncts::DrapMenu);
        QCOMPARE(ui.beeps, 1);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void secondDemarrageRelit()
    {
        UiJournal ui;
        const QString prefs = m_portable.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QFileInfo::exists(QDir(prefs).filePath(NomPrefs)));
        demarrer(m_portable.path());
        QCOMPARE(win()->ThrText, QStringLiteral("False"));
        QTRY_VERIFY(app()->initProg);
        QVERIFY(win()->isVisible());
        QCOMPARE(g_journal, QStringList()); // not a first start
        QCOMPARE(win()->Comptes.size(), 1);
        QCOMPARE(win()->Comptes.at(0).UserCpte, QStringLiteral("Boîte d'essai"));
        QCOMPARE(win()->Comptes.at(0).PortEmail, quint16(40000));
        QCOMPARE(win()->Comptes.at(0).PortSmtp, quint16(65535));
        QCOMPARE(win()->Liste().Bloquer().Entrees(), QStringList{QStringLiteral("loterie gagnante")});
        QVERIFY(app()->HistMessSupp.startsWith(QStringLiteral("Objet : essai\r\n")));
        QVERIFY(ui.plainMessages.isEmpty());

        // The user closes the main window: the same two-step quit.
        win()->close();
        QTRY_VERIFY(app()->DrapOkQuit);
        QTRY_VERIFY(!win()->isVisible());
        QCOMPARE(ui.beeps, 0);
    }

    void dossierPrefsImpossible()
    {
        UiJournal ui;
        QTemporaryDir d;
        // The system's preferences folder is a plain file: no folder can be
        // made in it, and there is no portable folder.
        QFile bouchon(d.filePath(QStringLiteral("config")));
        QVERIFY(bouchon.open(QIODevice::WriteOnly));
        bouchon.close();
        demarrer(d.path(), d.filePath(QStringLiteral("config")));
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(ui.plainMessages.size(), 1);
        QVERIFY(ui.plainMessages.at(0).endsWith(QStringLiteral("Impossible to create the Preferences folder.")));
        QTRY_VERIFY(app()->DrapOkQuit);
        // The program ends only once the box has been read.
        QTRY_COMPARE(ui.messageWaits, 1);
        QTest::qWait(100);
        QVERIFY(!app()->initProg);
        QVERIFY(!win()->isVisible());
        QVERIFY(ui.dialogs.isEmpty());
        QCOMPARE(contenu(d.path()), QStringList{QStringLiteral("config")});
    }

    void motDePasse_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("garderOuvert");
        QTest::addColumn<bool>("fin");
        QTest::addColumn<QString>("AppPassW");
        QTest::newRow("Quit") << "quitter" << false << true << "secret";
        QTest::newRow("Quit with the keep-running option") << "quitter" << true << true << "secret";
        QTest::newRow("right password") << "bon" << false << false << "secret";
        QTest::newRow("third wrong password") << "echec" << false << false << "";
    }
    void motDePasse()
    {
        QFETCH(QString, reponse);
        QFETCH(bool, garderOuvert);
        QFETCH(bool, fin);
        QFETCH(QString, AppPassW);

        UiJournal ui;
        QTemporaryDir d;
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        ecrirePrefs(prefs, QStringLiteral("secret"), garderOuvert);
        const QByteArray avant = lire(QDir(prefs).filePath(NomPrefs));
        m_fenetres.motDePasse = [reponse](QString &p) {
            if (reponse == QLatin1String("bon"))
                p.prepend(QLatin1Char('\t'));
            else if (reponse == QLatin1String("echec"))
                p = QStringLiteral("\t");
        };
        demarrer(d.path());
        QVERIFY(QTest::qWaitFor([this] { return app()->initProg || app()->DrapOkQuit; }, 5000));
        QCOMPARE(g_journal, QStringList{QStringLiteral("WinPassword")});
        QCOMPARE(app()->AppPassW, AppPassW);
        if (fin) {
            QVERIFY(!app()->initProg);
            QTest::qWait(100);
            QVERIFY(!win()->isVisible());
            // Nothing written: the preferences file is the one given.
            QCOMPARE(contenu(prefs), QStringList{NomPrefs});
            QCOMPARE(lire(QDir(prefs).filePath(NomPrefs)), avant);
        } else {
            QVERIFY(app()->initProg);
            QVERIFY(!app()->DrapOkQuit);
        }
    }

    void fermetureOccupee_data()
    {
        QTest::addColumn<bool>("garderOuvert");
        QTest::newRow("close refused") << false;
        QTest::newRow("keep-running: only hidden") << true;
    }
    void fermetureOccupee()
    {
        QFETCH(bool, garderOuvert);
        UiJournal ui;
        QTemporaryDir d;
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        ecrirePrefs(prefs, QString(), garderOuvert);
        const QByteArray prefsAvant = lire(QDir(prefs).filePath(NomPrefs));
        demarrer(d.path());
        QTRY_VERIFY(app()->initProg);
        QVERIFY(win()->isVisible());

        // A retrieval is on.
        win()->Etat.BtnReleverMessOn = true;
        Fncts::DrapMenu = false;
        ui.beeps = 0;
        win()->close();
        QTest::qWait(50);
        QCOMPARE(ui.beeps, garderOuvert ? 0 : 1);
        QCOMPARE(win()->isVisible(), !garderOuvert);
        QVERIFY(!app()->DrapOkQuit);
        QCOMPARE(contenu(prefs), QStringList{NomPrefs});

        // The system asks to quit meanwhile: the run is stopped as the Stop
        // button stops it (a second press cuts the wait for the server),
        // and nothing is saved while it ends.
        app()->HistMessSupp = QStringLiteral("Supprimé pendant la purge\r\n");
        app()->DemandeQuitSysteme();
        QTRY_COMPARE(m_moteur.arrets, 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_moteur.arrets, 2, 5000);
        QTest::qWait(300);
        QCOMPARE(m_moteur.arrets, 2);
        QVERIFY(!app()->DrapOkQuit);
        QCOMPARE(contenu(prefs), QStringList{NomPrefs});
        // The run has ended, but its stop still sounds and pauses before it
        // wakes the worker: the quit waits for it.
        Fncts::ArretsEnCours = 1;
        win()->Etat.BtnReleverMessOn = false;
        Fncts::DrapMenu = true;
        QTest::qWait(300);
        QVERIFY(!app()->DrapOkQuit);
        QCOMPARE(contenu(prefs), QStringList{NomPrefs});
        // Once that is done, the usual saving quit: everything is written
        // and the program ends, even with the keep-running option.
        Fncts::ArretsEnCours = 0;
        QTRY_VERIFY(app()->DrapOkQuit);
        QTRY_VERIFY(!win()->isVisible());
        for (const QString &nom : {NomBloquer, NomPasser, NomHist, NomPrefs})
            QVERIFY(contenu(prefs).contains(nom));
        QCOMPARE(lire(QDir(prefs).filePath(NomHist)), QByteArray("Supprimé pendant la purge\r\n"));
        QVERIFY(lire(QDir(prefs).filePath(NomPrefs)) != prefsAvant);
    }

    void quitSystemeAvecBoite()
    {
        // The system asks to quit while a dialog holds the interface: the
        // usual saving quit follows once the dialog is gone.
        UiJournal ui;
        QTemporaryDir d;
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        ecrirePrefs(prefs);
        demarrer(d.path());
        QTRY_VERIFY(app()->initProg);
        bool fermee = false;
        ui.whileShowing = [&] {
            QTimer::singleShot(0, app(), &App::DemandeQuitSysteme);
            fermee = QTest::qWaitFor([] { return TheApp()->QuitSystemeDemande; }, 2000);
        };
        QCOMPARE(int(Fncts::MyDialogBox(QStringLiteral("Question"), QString(), QStringLiteral("Ok"),
                                        QStringLiteral("Annuler"), QString(), 0)),
                 0);
        QVERIFY(fermee);
        QTRY_VERIFY(app()->DrapOkQuit);
        for (const QString &nom : {NomBloquer, NomPasser, NomHist, NomPrefs})
            QVERIFY(contenu(prefs).contains(nom));
    }

    void prefsIllisibles()
    {
        UiJournal ui;
        QTemporaryDir d;
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        // A "preferences file" that cannot be read: a folder of that name,
        // with something in it that must not be lost.
        QVERIFY(QDir().mkpath(QDir(prefs).filePath(NomPrefs)));
        QFile garde(QDir(prefs).filePath(NomPrefs + QStringLiteral("/garde")));
        QVERIFY(garde.open(QIODevice::WriteOnly));
        garde.write("gardé");
        garde.close();

        demarrer(d.path());
        QTRY_VERIFY(app()->initProg);
        // Reported, then a first start.
        QVERIFY(ui.plainMessages.join('\n').contains(QStringLiteral("PrefsCharger, problem while reading file!")));
        QTRY_COMPARE(ui.beeps, 4); // three for the report (timed), one before the purge warning
        QStringList fenetres = g_journal;
        fenetres.removeAll(QStringLiteral("bip"));
        QCOMPARE(fenetres, (QStringList{"WinInfos", "WinPrefs", "dialogue"}));

        quitter(prefs);
        // The unreadable one is kept aside; a new file is written.
        const QString aCote = QDir(prefs).filePath(QStringLiteral("Sordane Prefs (illisible).txt"));
        QCOMPARE(lire(aCote + QStringLiteral("/garde")), QByteArray("gardé"));
        QVERIFY(QFileInfo(QDir(prefs).filePath(NomPrefs)).isFile());
    }

    void avisDeFichiersNonSauves()
    {
        // A quit asked by the system left a notice of the files it could
        // not save: the next start shows it in a box, once.
        UiJournal ui;
        QTemporaryDir d;
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        ecrirePrefs(prefs);
        const QString perdu = QDir(prefs).filePath(NomHist);
        QVERIFY(!Prefs::EcrireAvisNonSauves({prefs}, {perdu}, QDateTime(QDate(2024, 3, 5), QTime(18, 0))).isEmpty());
        demarrer(d.path());
        QTRY_VERIFY(app()->initProg);
        QCOMPARE(ui.plainMessages.size(), 1);
        QVERIFY(ui.plainMessages[0].contains(QStringLiteral("(2024-03-05 18:00:00), these files could not be saved")));
        QVERIFY(ui.plainMessages[0].endsWith(QStringLiteral("\n") + perdu));
        QVERIFY(!QFileInfo::exists(QDir(prefs).filePath(Prefs::NomAvisNonSauves.toString())));
    }

    void commandesDuMenu()
    {
        UiJournal ui;
        QTemporaryDir d;
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        ecrirePrefs(prefs);
        demarrer(d.path());
        QTRY_VERIFY(app()->initProg);
        win()->activateWindow();
        // Shortcuts reach only the active window: a busy machine activates it late.
        QVERIFY(QTest::qWaitForWindowActive(win(), 15000));

        // Ctrl+K with no red row does nothing; with one, it purges.
        QTest::keyClick(win(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m_moteur.purges.size(), 0);
        win()->Liste().NbSpam = 1;
        QTest::keyClick(win(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m_moteur.purges, QList<bool>{false});
        QTest::keyClick(win(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_moteur.releves, QStringList{QStringLiteral("0 0")});
        // While the interface is held, no command runs.
        Fncts::DrapMenu = false;
        QTest::keyClick(win(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_moteur.releves.size(), 1);
        Fncts::DrapMenu = true;

        // Close with no window remembered in front.
        app()->FenetrFront = nullptr;
        app()->EnableMenuBoutons();
        ui.beeps = 0;
        MenuBar1::FichierFermer()->trigger();
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(ui.plainMessages.last(),
                 QStringLiteral("Error ! Please contact the authors.\nFicherFermer, Close which window?"));
        QVERIFY(win()->isVisible());

        // The help dialog: "Fermer" does nothing, "Lire À propos" opens the about window.
        ui.dialogAnswers = {2, 1};
        MenuBar1::AideAide()->trigger();
        QCOMPARE(ui.dialogs.last().action, Localisation::Btn_LireAbout());
        QCOMPARE(ui.dialogs.last().cancel, Localisation::Btn_Fermer());
        QCOMPARE(ui.dialogs.last().alternate, Localisation::Btn_FAQ());
        QVERIFY(ui.dialogs.last().message.startsWith(QStringLiteral("L'aide n'est pas disponible pour Sordane.")));
        QVERIFY(ui.dialogs.last().message.contains(Localisation::Menu_AppleApropos()));
        QVERIFY(!g_journal.contains(QStringLiteral("WinInfos")));
        MenuBar1::AideAide()->trigger();
        QVERIFY(g_journal.contains(QStringLiteral("WinInfos")));

        // Window > Sordane brings a hidden main window back.
        win()->hide();
        app()->EnableMenuBoutons();
        MenuBar1::WinProgMenu()->trigger();
        QVERIFY(win()->isVisible());
    }

    // A second launch is the reopen request: the table of the program's rule,
    // through the application object and its windows.
    void reouverture_data()
    {
        QTest::addColumn<bool>("visibleAvant");
        QTest::addColumn<bool>("justeApresActivation");
        QTest::addColumn<bool>("autoActiv");
        QTest::addColumn<bool>("pasQuitEtAutoHide");
        QTest::addColumn<bool>("autreFenetre"); // another window of the program is shown
        QTest::addColumn<bool>("visible");
        QTest::newRow("hidden, later: it comes back") << false << false << true << false << false << true;
        QTest::newRow("hidden, within 10 ticks of an activation: nothing") << false << true << true << false << false
                                                                           << false;
        QTest::newRow("hidden, auto-show off, another window shown: nothing")
            << false << false << false << false << true << false;
        QTest::newRow("hidden, auto-show off, nothing else shown: it comes back")
            << false << false << false << false << false << true;
        QTest::newRow("visible, both options: hidden") << true << false << true << true << false << false;
        QTest::newRow("visible, one option: nothing") << true << false << true << false << false << true;
    }
    void reouverture()
    {
        QFETCH(bool, visibleAvant);
        QFETCH(bool, justeApresActivation);
        QFETCH(bool, autoActiv);
        QFETCH(bool, pasQuitEtAutoHide);
        QFETCH(bool, autreFenetre);
        QFETCH(bool, visible);
        UiJournal ui;
        QTemporaryDir d;
        const QString prefs = d.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        ecrirePrefs(prefs);
        demarrer(d.path());
        QTRY_VERIFY(app()->initProg);
        if (!visibleAvant)
            win()->hide();
        QWidget autre;
        autre.setWindowTitle(QStringLiteral("autre"));
        if (autreFenetre)
            autre.show();
        app()->AutoActivWin = autoActiv;
        app()->PasQuitQdClose = pasQuitEtAutoHide;
        app()->AutoHideWin = true;
        app()->WMvisible = true;
        // "Just after" is set a little ahead, so that a busy machine stalling
        // this test between the two statements cannot carry it past the window.
        app()->DerAppTicks = justeApresActivation ? platform::Ticks() + 300 : 0;
        app()->Event_Reouverture();
        QCOMPARE(win()->isVisible(), visible);
        if (visibleAvant)
            QCOMPARE(app()->WMvisible, visible);
        app()->AutoActivWin = true;
        app()->PasQuitQdClose = false;
        app()->AutoHideWin = false;
    }

private:
    QTemporaryDir m_portable;
    FenetresTest m_fenetres;
    MoteurTest m_moteur;
};

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    Ressources::SetFolder(testsupport::ResourceDir());
    TstDemarrage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_demarrage.moc"
