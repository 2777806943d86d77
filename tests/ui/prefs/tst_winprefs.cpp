// The preferences window itself, offscreen: its opening with accounts A, B
// and C (place, controls, change flags, the interface held), the option
// controls, OK (a cancelled check keeps it open; a completed one writes the
// options, then the close writes the preferences file once), the closes it
// refuses, what its close does with the preferences folder, and the
// program's own account dialogs opened from its buttons.
#include "ComptesTest.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "prefs/CoDec.h"
#include "prefs/PrefsFichier.h"
#include "support/TestEnv.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/RepondeurModale.h"
#include "ui/dialogs/WinNomCpte.h"
#include "ui/dialogs/WinReordCpte.h"
#include "ui/dialogs/WinSMTP.h"
#include "ui/prefs/EnvPrefs.h"
#include "ui/prefs/ServicesComptesProgramme.h"
#include "ui/prefs/WinPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using platform::UiRecorder;

namespace {

// Test double for EnvPrefs. It hands the window the opening values: accounts, main frame, screen
// width, sort column and direction, and volume. It logs each notification as a line in journal and
// keeps what SetOptionsMain writes. Its PrefsSauver writes a real preferences file, so tests can
// check both the call order and the file.
struct EnvFaux : EnvPrefs {
    // The account table the window edits. Comptes() returns a reference, so a saved account lands
    // here and tests can compare it with a fresh ABC().
    QList<FicheCpte> comptes;
    // Frame of the main window and screen width. The window centres on the frame at opening;
    // place() varies both values.
    QRect main{100, 50, 800, 660};
    int ecran = 1280;
    bool visible = true;
    // Sort column, sort direction and volume. The window reads them at opening, and only
    // SetOptionsMain overwrites them, so a test sees exactly what OK wrote.
    qint16 col = 1, dir = 1, vol = 80;
    bool cpteMess = false;
    QString programme, systeme;
    // One line per call, in call order. Tests compare the whole list or count entries, so both the
    // wording and the order matter.
    QStringList journal;
    // Optional hook that PrefsSauver runs before writing. It lets a test look at the window's
    // state at the moment of the save.
    std::function<void()> pendantSauver;

    QList<FicheCpte> &Comptes() override { return comptes; }
    void ComptesRenumerotes(const QList<int> &) override { journal << QStringLiteral("Renumerotes"); }
    QRect CadreMain() const override { return main; }
    int LargeurEcran() const override { return ecran; }
    bool MainVisible() const override { return visible; }
    void MontrerMain() override
    {
        journal << QStringLiteral("MontrerMain");
        visible = true;
    }
    qint16 LBmessSortCol() const override { return col; }
    qint16 LBmessSortDir() const override { return dir; }
    qint16 VolSon() const override { return vol; }
    void SetOptionsMain(qint16 c, qint16 d, qint16 v) override
    {
        col = c;
        dir = d;
        vol = v;
    }
    void VolumeSons(qint16 v) override { journal << QStringLiteral("Volume %1").arg(v); }
    void AffMasqHelpTags() override { journal << QStringLiteral("AffMasqHelpTags"); }
    bool CpteMessAffiche() const override { return cpteMess; }
    void AffCpteMess(bool g, bool s, bool r) override
    {
        // Logs the three flags as 1 or 0, followed by the current Fncts::DrapMenu. For example,
        // "AffCpteMess 1 0 1 1" also shows that the menu flag was already set again when this call
        // came.
        journal << QStringLiteral("AffCpteMess %1 %2 %3 %4").arg(g).arg(s).arg(r).arg(Fncts::DrapMenu);
    }
    // Fixed texts. okEcritOptionsPuisFichierUneFois expects to find them copied into AppState's
    // MemParamSauv after OK.
    QStringList TextesMemParamSauv() const override
    {
        return {QStringLiteral("False"), QStringLiteral("1,2,3,4"), QStringLiteral("5,6,7,8")};
    }
    // Logs the call, runs the hook, then writes the file through Prefs::PrefsSauver with AppSt()
    // and a model whose Comptes is the current account table.
    void PrefsSauver() override
    {
        journal << QStringLiteral("PrefsSauver");
        if (pendantSauver)
            pendantSauver();
        Prefs::PrefsModel m;
        m.Comptes = comptes;
        Prefs::PrefsSauver(*AppSt(), m);
    }
    void InitBevButtRel() override { journal << QStringLiteral("InitBevButtRel"); }
    QString DossierProgramme() const override { return programme; }
    QString DossierSysteme() const override { return systeme; }
    // Logs the move as "sp/sn -> dp/dn". dossierALaFermeture rebuilds this same form from its
    // short expected strings.
    void DeplDossPref(const QString &sp, const QString &sn, const QString &dp, const QString &dn) override
    {
        journal << QStringLiteral("DeplDossPref %1/%2 -> %3/%4").arg(sp, sn, dp, dn);
    }
};

// Runs `pendant` inside the window's modal loop; the window is let go
// after ten seconds whatever happens, so a failing test ends.
void Pendant(WinPrefs &w, const std::function<void()> &pendant)
{
    // Queued with no delay, so pendant runs once ShowModal's loop has started, while the window is
    // shown.
    QTimer::singleShot(0, &w, pendant);
    // Watchdog. It captures w by reference; because &w is the timer's context, the timer is
    // dropped if w is destroyed first. It clears DrapMovableModal, which stays set while the
    // window is open (touchesConsommees checks it), and then calls Close.
    QTimer::singleShot(10000, &w, [&w] {
        if (w.isVisible()) {
            QWARN("the window had to be let go");
            w.DrapMovableModal = false;
            w.Close();
        }
    });
    // Blocks until the window closes. A failed check inside pendant only leaves the lambda, and
    // the watchdog then ends the loop. Checks written after Pendant therefore run once the window
    // is closed.
    w.ShowModal();
}

// Three accounts, A, B and C, with user names anne, bob and chloe. Tests compare a result with a
// fresh call to show that an account was left as it was.
QList<FicheCpte> ABC()
{
    return {CompteTest(QStringLiteral("A"), QStringLiteral("anne")), CompteTest(QStringLiteral("B"), QStringLiteral("bob")),
            CompteTest(QStringLiteral("C"), QStringLiteral("chloe"))};
}

// Item texts of a combo box, in order; an empty box gives an empty list.
QStringList Lignes(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

} // namespace

// One AppState and one temporary folder serve the whole run. init() resets them before each test
// function and each data row, so tests do not leak options or files into each other.
class TstWinPrefs : public QObject
{
    Q_OBJECT

    AppState *m_app = nullptr;
    // Root folder for every file the tests write. config/Sordane stands for the system preferences
    // folder and SordanePrefs for the portable one.
    QTemporaryDir m_dossier;
    EnvFaux m_env;
    // Fake account services passed to most windows. boutonsDesOptions reads what it recorded in
    // smtpVus.
    ServicesFaux m_services;

    // Path of the preferences file inside whichever folder DossierPref names at the time of the
    // call. dossierALaFermeture may point that folder elsewhere.
    QString FichierPrefs() const { return QDir(m_app->DossierPref).filePath(QStringLiteral("Sordane Prefs.txt")); }

private Q_SLOTS:
    void initTestCase()
    {
        // Resources are located before any AppState exists, so window texts and images can be
        // found.
        Ressources::SetFolder(testsupport::ResourceDir());
        m_app = new AppState;
        m_app->SetSavedDefaults();
        // A fixed current date keeps anything the window derives from it the same on every run.
        m_app->DateDuJour = QDateTime(QDate(2024, 6, 14), QTime(10, 0));
    }

    // Runs before each test and each data row. It rebuilds the fake environment with A, B and C,
    // recreates the system folder, and deletes the file and its .bak so existence checks start
    // from nothing. It restores the saved defaults and sets DrapMenu, which the window clears
    // while open and sets again when it closes.
    void init()
    {
        m_env = EnvFaux();
        m_env.comptes = ABC();
        // The program folder is the temporary root, and the system folder is its config.
        // DossierSysteme plus "Sordane" is then the DossierPref set below, which is what the
        // expected moves in dossierALaFermeture rely on.
        m_env.programme = m_dossier.path();
        m_env.systeme = m_dossier.filePath(QStringLiteral("config"));
        m_services = ServicesFaux();
        QVERIFY(QDir().mkpath(m_dossier.filePath(QStringLiteral("config/Sordane"))));
        m_app->DossierPref = m_dossier.filePath(QStringLiteral("config/Sordane"));
        QFile::remove(FichierPrefs());
        QFile::remove(FichierPrefs() + QStringLiteral(".bak"));
        m_app->SetSavedDefaults();
        m_app->DateDuJour = QDateTime(QDate(2024, 6, 14), QTime(10, 0));
        Fncts::DrapMenu = true;
    }

    // The constructor alone leaves placeholders: one account line, two sort lines, volume 80 and
    // port 110. Opening fills the controls from the environment, so values are checked both before
    // and while the window is shown.
    void ouvertureABC()
    {
        UiRecorder ui;
        m_app->DrBadgeIcon = true;
        m_app->AffHelpTag = true;
        m_env.col = 6;
        m_env.dir = -1;
        m_env.vol = 35;
        // A port other than the placeholder's 110 proves that the field shown at opening is read
        // from account A.
        m_env.comptes[0].PortEmail = 995;
        WinPrefs w(m_env, m_services);
        QCOMPARE(Lignes(w.PopupMenuCompte()), QStringList{QStringLiteral("Compte par défaut")});
        QCOMPARE(Lignes(w.PopupMenuTriCol()), (QStringList{"Col1", "Col2"}));
        QCOMPARE(w.SliderVol()->value(), 80);
        QCOMPARE(w.EditFieldPortIn()->text(), QStringLiteral("110"));
        QVERIFY(!w.EditFieldSSLTypeIn()->isEnabled());
        QCOMPARE(w.BevButtLBsortDir()->text(), QStringLiteral("∧"));
        QVERIFY(!w.TimerFocus()->isActive());
        QVERIFY(w.LabBlockUI(0) && !w.LabBlockUI(0)->isVisibleTo(&w) && !w.LabBlockUI(1));
        // Slider top measured before opening. While the window is shown it is one greater (one
        // pixel lower), so opening moves the slider.
        const int hautSlider = w.Membres().BornesDe(w.SliderVol()).Top;

        Pendant(w, [&] {
            QCOMPARE(w.windowTitle(), QStringLiteral("Préférences"));
            QCOMPARE(w.size(), QSize(560, 632));
            QCOMPARE(w.minimumSize(), w.maximumSize());
            QVERIFY(!w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!Fncts::DrapMenu);
            QVERIFY(w.DrapMovableModal);
            QVERIFY(w.DrapMenuTemp);
            QCOMPARE(Lignes(w.PopupMenuCompte()), (QStringList{"A", "B", "C"}));
            QCOMPARE(w.PopupMenuCompte()->currentIndex(), 0);
            QCOMPARE(w.TampIndex(), qint16(0));
            // One change flag per account for incoming and for outgoing settings, all false at
            // opening.
            QCOMPARE(w.UserPassInChgt(), QList<bool>(3, false));
            QCOMPARE(w.UserPassOutChgt(), QList<bool>(3, false));
            QCOMPARE(w.EditFieldUserNameIn()->text(), QStringLiteral("anne"));
            QCOMPARE(w.EditFieldUserPassIn()->echoMode(), QLineEdit::Password);
            QCOMPARE(w.EditFieldAppPassW()->echoMode(), QLineEdit::Password);
            QCOMPARE(w.EditFieldPortIn()->text(), QStringLiteral("995"));
            // The outgoing-settings buffer holds account A, the first one selected.
            QCOMPARE(w.Tamp(), TampSmtp::De(m_env.comptes[0]));
            QCOMPARE(w.PopupMenuTriCol()->count(), 13);
            QCOMPARE(w.PopupMenuTriCol()->currentText(), QStringLiteral("Date"));
            QCOMPARE(w.PopupMenuTriCol()->itemText(9), QStringLiteral("9"));
            QCOMPARE(w.BevButtLBsortDir()->text(), QStringLiteral("∨"));
            QCOMPARE(w.SliderVol()->value(), 35);
            QCOMPARE(w.Membres().BornesDe(w.SliderVol()).Top, hautSlider + 1);
            QCOMPARE(Fenetres::TextSize(w.PushButtonOk()), 12);
            // The badge box is hidden but still shows the DrBadgeIcon value set above.
            QVERIFY(!w.CheckBoxBadgeIcon()->isVisible());
            QVERIFY(w.CheckBoxBadgeIcon()->isChecked());
            QVERIFY(w.CheckBoxBounceDock()->isVisible() && w.BevButtIntKey()->isVisible());
            QVERIFY(w.CheckBoxAffHlpTg()->isChecked());
            QCOMPARE(w.StaticTextNomUser()->toolTip(), QStringLiteral("ID du compte"));
            QVERIFY(w.EditFieldUserNameIn()->toolTip().isEmpty());
            QVERIFY(!w.CheckBoxMobPref()->isChecked());
            QVERIFY(w.LabBlockUI(1) && !w.LabBlockUI(1)->isVisibleTo(&w));
            // The focus timer puts the focus on the canvas, once.
            QTRY_VERIFY(!w.TimerFocus()->isActive());
            QVERIFY(w.CanvFocus()->hasFocus());
            // The down arrow there moves to the second account.
            QTest::keyClick(w.CanvFocus(), Qt::Key_Down);
            QCOMPARE(w.PopupMenuCompte()->currentIndex(), 1);
            QCOMPARE(w.EditFieldUserNameIn()->text(), QStringLiteral("bob"));
            QVERIFY(w.CanvFocus()->hasFocus());
            // Return presses Ok.
            QTest::keyClick(w.CanvFocus(), Qt::Key_Return);
        });
        // After Return, the window is closed and DrapMenu is set again. Changing the selection
        // without editing anything raised no question and no beep.
        QVERIFY(!w.isVisible());
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(ui.dialogs.isEmpty());
        QCOMPARE(ui.beeps, 0);
    }

    // Expected top-left corners for a 560-wide window. For example, x = 100 + (800 − 560) / 2 =
    // 220 and y = 50 + 30 = 80. With the frame at 500, x = 620 would end at 1180, past 900, so x
    // becomes 900 − 560 = 340. With a screen of 500, x = 500 − 560 = −60 stays negative, so the
    // right-edge rule wins over the bound at 0.
    void place_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<int>("ecran");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("centred") << QRect(100, 50, 800, 660) << 900 << QPoint(220, 80);
        QTest::newRow("kept left of the screen's edge") << QRect(500, 50, 800, 660) << 900 << QPoint(340, 80);
        QTest::newRow("kept right of 0") << QRect(-400, 50, 800, 660) << 900 << QPoint(0, 80);
        // (801 − 560) / 2 gives 120.5, and the half pixel is dropped: 100 + 120 = 220.
        QTest::newRow("half pixel dropped") << QRect(100, 50, 801, 660) << 900 << QPoint(220, 80);
        QTest::newRow("screen narrower than the window") << QRect(100, 50, 800, 660) << 500 << QPoint(-60, 80);
        // y is 1000 + 30 = 1030, with no limit from the screen's height.
        QTest::newRow("no bound below") << QRect(100, 1000, 800, 660) << 1280 << QPoint(220, 1030);
    }
    // Reads the window's place while it is shown, then closes it through OK.
    void place()
    {
        QFETCH(QRect, main);
        QFETCH(int, ecran);
        QFETCH(QPoint, place);
        UiRecorder ui;
        m_env.main = main;
        m_env.ecran = ecran;
        WinPrefs w(m_env, m_services);
        QPoint vue;
        Pendant(w, [&] {
            vue = w.geometry().topLeft();
            w.PushButtonOk()->click();
        });
        QCOMPARE(vue, place);
    }

    // A password edited and then typed back unchanged still counts as a change, so OK asks about
    // account A. The queued answers take the question both ways: the first leaves everything open
    // and unwritten, the second writes the options.
    void okAnnuleResteOuvert()
    {
        UiRecorder ui;
        WinPrefs w(m_env, m_services);
        Pendant(w, [&] {
            w.CheckBoxMotsGras()->setChecked(!m_app->MotsGras);
            w.EditFieldUserPassIn()->clear();
            QTest::keyClick(w.EditFieldUserPassIn(), Qt::Key_A);
            QTest::keyClick(w.EditFieldUserPassIn(), Qt::Key_Backspace);
            // UiRecorder answers the next dialog with the queued value instead of showing it.
            ui.dialogAnswers = {2};
            w.PushButtonOk()->click();
            // "Annuler": still open, nothing written.
            QVERIFY(w.isVisible());
            QCOMPARE(ui.dialogs.size(), 1);
            QCOMPARE(ui.dialogs.at(0).action, QStringLiteral("Ne pas enregistrer"));
            QVERIFY(m_env.journal.isEmpty());
            QVERIFY(!QFileInfo::exists(FichierPrefs()));
            QVERIFY(!Fncts::DrapMenu);
            // "Ne pas enregistrer": the options are written and the window closes.
            ui.dialogAnswers = {1};
            w.PushButtonOk()->click();
        });
        QVERIFY(!w.isVisible());
        QCOMPARE(m_app->MotsGras, w.CheckBoxMotsGras()->isChecked());
        // The refused save leaves the account table equal to A, B and C, while the options and the
        // file are still written.
        QCOMPARE(m_env.comptes, ABC());
        QVERIFY(QFileInfo::exists(FichierPrefs()));
    }

    // The hook captures the six change flags of the window that is open at save time. The test
    // then checks the option values written by OK, the journal order, and the contents of the
    // file.
    void okEcritOptionsPuisFichierUneFois()
    {
        UiRecorder ui;
        m_app->AppPassW = QStringLiteral("ancien");
        m_app->PasQuitQdClose = true;
        // The main window is marked hidden; the journal then shows MontrerMain during OK.
        m_env.visible = false;
        WinPrefs w(m_env, m_services);
        QList<bool> flagsALaSauvegarde;
        m_env.pendantSauver = [&] {
            flagsALaSauvegarde = WinPrefs::Courante()->UserPassInChgt() + WinPrefs::Courante()->UserPassOutChgt();
        };
        Pendant(w, [&] {
            QVERIFY(w.CheckBoxAutoActivWin()->isEnabled());
            // Unticking PasQuitQdClose (it starts set) disables both auto boxes. Their values are
            // still written at OK, as the check on AutoActivWin shows.
            w.CheckBoxPasQuitQdClose()->click();
            QVERIFY(!w.CheckBoxAutoActivWin()->isEnabled() && !w.CheckBoxAutoHideWin()->isEnabled());
            w.CheckBoxMotsGras()->setChecked(false);
            w.CheckBoxBounceDock()->setChecked(true);
            w.CheckBoxQueSiNouvMess()->setChecked(false);
            w.CheckBoxAutoUpdt()->setChecked(true);
            w.CheckBoxAffHlpTg()->click();
            w.CheckBoxMessCpteG()->setChecked(true);
            // Sort column 4. The three clicks that follow take the direction from 1 to −1 to 1 to
            // −1, so −1 is expected.
            w.PopupMenuTriCol()->setCurrentIndex(4);
            w.BevButtLBsortDir()->click();
            w.BevButtLBsortDir()->click();
            w.BevButtLBsortDir()->click();
            w.SliderVol()->setValue(0);
            w.EditFieldAppPassW()->setFocus();
            w.EditFieldAppPassW()->selectAll();
            // The old password is selected, so typing replaces it. The tab in the typed text is
            // dropped, which turns "nou\tveau" into "nouveau".
            QTest::keyClicks(w.EditFieldAppPassW(), QStringLiteral("nou\tveau"));
            // Nothing changes before OK.
            QVERIFY(m_app->MotsGras && m_app->AffHelpTag);
            QVERIFY(m_env.journal.isEmpty());
            w.PushButtonOk()->click();
        });
        QVERIFY(ui.dialogs.isEmpty());
        QVERIFY(!m_app->MotsGras);
        QVERIFY(!m_app->PasQuitQdClose);
        QVERIFY(m_app->AutoActivWin); // written while disabled
        QVERIFY(m_app->BounceDock && !m_app->QueSiNouvMess && m_app->AutoCheckUpdt);
        QVERIFY(!m_app->AffHelpTag);
        // The box was ticked; its state reaches AffCpteMess as the leading 1 in the journal, but
        // WinCptMessGlobal stays false.
        QVERIFY(m_app->WinCptMessGlobal == false); // the close's business, not OK's
        QCOMPARE(m_app->AppPassW, QStringLiteral("nouveau"));
        QCOMPARE(m_env.col, qint16(4));
        QCOMPARE(m_env.dir, qint16(-1));
        QCOMPARE(m_env.vol, qint16(0));
        // Three incoming and three outgoing flags, all set by the time the file is written.
        QCOMPARE(flagsALaSauvegarde, QList<bool>(6, true));
        QCOMPARE(m_app->MemParamSauv, (QStringList{"False", "1,2,3,4", "5,6,7,8"}));
        // Order of the calls made by OK and then by the close. AffMasqHelpTags comes first because
        // the help-tags box changed; MontrerMain appears because the main window was hidden.
        QCOMPARE(m_env.journal, (QStringList{"AffMasqHelpTags", "Volume 0", "MontrerMain", "AffCpteMess 1 0 1 1",
                                             "PrefsSauver", "InitBevButtRel"}));
        QVERIFY(Fncts::DrapMenu);
        // Written once, into the folder in use, with the new start-up
        // password and the accounts' passwords scrambled with it.
        QVERIFY(QFileInfo::exists(FichierPrefs()));
        QVERIFY(!QFileInfo::exists(FichierPrefs() + QStringLiteral(".bak")));
        QFile f(FichierPrefs());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        // Account A's password, as ServicesFaux reports it, does not appear in plain text in the
        // file.
        QVERIFY(!octets.contains("secret-anne"));
        const Prefs::PrefsModel lu = Prefs::PrefsModel::Lire(octets, QString(), QString());
        QCOMPARE(lu.AppPassW, QStringLiteral("nouveau"));
        QCOMPARE(lu.Comptes.size(), m_env.comptes.size());
        for (int i = 0; i < lu.Comptes.size(); ++i) {
            // The file keeps a signature's lines with its own line ends.
            FicheCpte c = lu.Comptes.at(i);
            c.Signatur = m_env.comptes.at(i).Signatur;
            QCOMPARE(c, m_env.comptes.at(i));
        }
        QVERIFY(!lu.MotsGras && lu.BounceDock);
    }

    // With nothing changed, OK still sets the volume and runs AffCpteMess, the save and
    // InitBevButtRel. It does not call AffMasqHelpTags or MontrerMain.
    void okSansChangement()
    {
        UiRecorder ui;
        WinPrefs w(m_env, m_services);
        Pendant(w, [&] { w.PushButtonOk()->click(); });
        QVERIFY(ui.dialogs.isEmpty());
        QCOMPARE(m_env.journal, (QStringList{"Volume 80", "AffCpteMess 0 0 1 1", "PrefsSauver", "InitBevButtRel"}));
        QCOMPARE(m_env.dir, qint16(1));
    }

    void okVerifieLeCompteMontre()
    {
        // The pop-up and TampIndex disagree: reported, then the account the
        // fields show is the one checked and saved.
        UiRecorder ui;
        WinPrefs w(m_env, m_services);
        Pendant(w, [&] {
            QTest::keyClicks(w.EditFieldPopServer(), QStringLiteral(".fr"));
            EditionComptes &e = w.Edition();
            // With TampIndex at −1 while the selection moves, the pop-up reaches B while the
            // fields keep showing A. Putting TampIndex back to 0 leaves the two disagreeing.
            e.TampIndex = -1;
            e.SetSelection(1);
            e.TampIndex = 0;
            ui.dialogAnswers = {1};
            w.PushButtonOk()->click();
        });
        QCOMPARE(ui.plainMessages.size(), 1);
        // The plain message ends with both indexes, so the disagreement can be read from it.
        QVERIFY(ui.plainMessages.at(0).endsWith(QStringLiteral("TampIndex = 0\nPopupMenuCompte.ListIndex = 1")));
        QCOMPARE(ui.dialogs.size(), 1);
        QVERIFY(ui.dialogs.at(0).message.contains(QStringLiteral("“A”")));
        // The typed ".fr" is appended to A's POP server, and B is untouched.
        QCOMPARE(m_env.comptes[0].PopServer, QStringLiteral("pop.ici.test.fr"));
        QCOMPARE(m_env.comptes[1], ABC()[1]);
    }

    void dialoguesDuProgramme()
    {
        // The program's own account dialogs, opened by the window's buttons:
        // what they answer reaches the account table.
        UiRecorder ui;
        // Real dialogs built on the shared AppState. SetParent gives them the preferences window
        // as parent. Each RepondeurModale fills in the dialog of its class name when that dialog
        // opens, and Repondu() tells whether it did.
        ServicesComptesProgramme services(*m_app);
        WinPrefs w(m_env, services);
        services.SetParent(&w);
        bool smtpVu = false, ordreVu = false, nomVu = false;
        QStringList journal;
        Pendant(w, [&] {
            RepondeurModale smtp(QStringLiteral("WinSMTP"), [](FenetreModale *f) {
                auto *d = static_cast<WinSMTP *>(f);
                d->EditFieldSMTPserver()->setText(QStringLiteral("smtp.ici.test"));
                d->PushButtonFermer()->click();
            });
            w.BevButtWsmtp()->click();
            smtpVu = smtp.Repondu();
            // Each step logs how many questions have been asked so far. Only the reorder asks one.
            journal << QStringLiteral("smtp %1").arg(ui.dialogs.size());

            // The edited account is saved before the accounts move.
            ui.dialogAnswers = {1};
            RepondeurModale ordre(QStringLiteral("WinReordCpte"), [](FenetreModale *f) {
                QListWidget *l = static_cast<WinReordCpte *>(f)->ListBoxUserCpte();
                // Moves the third account to the top: A, B, C becomes C, A, B.
                l->insertItem(0, l->takeItem(2));
                static_cast<WinReordCpte *>(f)->PushButtonOk()->click();
            });
            w.BevButtReord()->click();
            ordreVu = ordre.Repondu();
            journal << QStringLiteral("ordre %1").arg(ui.dialogs.size());

            RepondeurModale nom(QStringLiteral("WinNomCpte"), [](FenetreModale *f) {
                auto *d = static_cast<WinNomCpte *>(f);
                d->EditFieldUserCpte()->setText(QStringLiteral("Anne"));
                d->PushButtonOk()->click();
            });
            // The rename applies to the account the fields show, which is A, now second in the
            // list.
            w.BevButtRenom()->click();
            nomVu = nom.Repondu();
            journal << QStringLiteral("nom %1").arg(ui.dialogs.size());
            w.PushButtonOk()->click();
        });
        QVERIFY(smtpVu);
        QVERIFY(ordreVu);
        QVERIFY(nomVu);
        QVERIFY(!w.isVisible());
        QStringList noms;
        for (const FicheCpte &c : m_env.comptes)
            noms << c.UserCpte;
        // One question: whether to save the edited account before the move.
        QCOMPARE(journal, (QStringList{QStringLiteral("smtp 0"), QStringLiteral("ordre 1"), QStringLiteral("nom 1")}));
        QCOMPARE(noms, (QStringList{QStringLiteral("C"), QStringLiteral("Anne"), QStringLiteral("B")}));
        // The second account is the former A. It keeps its user name and gained the SMTP server
        // set in the first dialog.
        QCOMPARE(m_env.comptes[1].UserNameIn, QStringLiteral("anne"));
        QCOMPARE(m_env.comptes[1].SmtpServer, QStringLiteral("smtp.ici.test"));
        QVERIFY(m_env.journal.contains(QStringLiteral("Renumerotes")));
    }

    void portsVidesEnregistres()
    {
        // The incoming port field emptied, and the outgoing dialog's too:
        // switching accounts asks whether to save (never that the address
        // must be valid), and saving keeps the ports the fields show.
        UiRecorder ui;
        ServicesComptesProgramme services(*m_app);
        WinPrefs w(m_env, services);
        services.SetParent(&w);
        QString portSmtp;
        Pendant(w, [&] {
            w.EditFieldPortIn()->selectAll();
            QTest::keyClick(w.EditFieldPortIn(), Qt::Key_Backspace);
            // An emptied port field shows 0 instead of staying empty.
            QCOMPARE(w.EditFieldPortIn()->text(), QStringLiteral("0"));
            RepondeurModale smtp(QStringLiteral("WinSMTP"), [&portSmtp](FenetreModale *f) {
                auto *d = static_cast<WinSMTP *>(f);
                d->EditFieldPortOut()->selectAll();
                QTest::keyClick(d->EditFieldPortOut(), Qt::Key_Backspace);
                portSmtp = d->EditFieldPortOut()->text();
                d->PushButtonFermer()->click();
            });
            w.BevButtWsmtp()->click();
            QVERIFY(smtp.Repondu());
            ui.dialogAnswers = {1};
            // Moving down to B raises the save question for A. Answer 1 saves A with both ports at
            // 0.
            QTest::keyClick(w.CanvFocus(), Qt::Key_Down);
            QCOMPARE(w.EditFieldUserNameIn()->text(), QStringLiteral("bob"));
            w.PushButtonOk()->click();
        });
        QCOMPARE(portSmtp, QStringLiteral("0"));
        QCOMPARE(ui.dialogs.size(), 1);
        QCOMPARE(ui.dialogs.at(0).message,
                 QStringLiteral("Les paramètres du compte “A” ont été changés, voulez-vous enregistrer les modifications ?"));
        QCOMPARE(m_env.comptes[0].PortEmail, quint16(0));
        QCOMPARE(m_env.comptes[0].PortSmtp, quint16(0));
        QCOMPARE(m_env.comptes[1], ABC()[1]);
    }

    // Closing the window and quitting the application are each refused with one beep while the
    // window is open. Neither writes anything, and DrapMenu stays cleared. OK then closes the
    // window and saves once.
    void fermeturesRefusees()
    {
        UiRecorder ui;
        WinPrefs w(m_env, m_services);
        Pendant(w, [&] {
            w.close();
            QCOMPARE(ui.beeps, 1);
            QVERIFY(w.isVisible());
            // The application quits: refused the same way.
            QVERIFY(!Fenetres::QuitterApplication());
            QCOMPARE(ui.beeps, 2);
            QVERIFY(w.isVisible());
            QVERIFY(m_env.journal.isEmpty());
            QVERIFY(!Fncts::DrapMenu);
            w.PushButtonOk()->click();
        });
        QCOMPARE(ui.beeps, 2);
        QCOMPARE(m_env.journal.count(QStringLiteral("PrefsSauver")), 1);
    }

    // Escape, and any key no control takes, is consumed by the window
    // without a beep, wherever the focus is; the window stays open.
    void touchesConsommees_data()
    {
        // cible chooses the widget that receives the key: the window, the focus canvas, the user
        // name field or the account pop-up.
        QTest::addColumn<QString>("cible");
        QTest::addColumn<int>("touche");
        QTest::newRow("Escape, the window") << QStringLiteral("fenetre") << int(Qt::Key_Escape);
        QTest::newRow("Escape, the focus canvas") << QStringLiteral("canevas") << int(Qt::Key_Escape);
        QTest::newRow("Escape, a text field") << QStringLiteral("champ") << int(Qt::Key_Escape);
        QTest::newRow("Escape, the account menu") << QStringLiteral("menu") << int(Qt::Key_Escape);
        QTest::newRow("X, the window") << QStringLiteral("fenetre") << int(Qt::Key_X);
    }

    void touchesConsommees()
    {
        QFETCH(QString, cible);
        QFETCH(int, touche);
        UiRecorder ui;
        WinPrefs w(m_env, m_services);
        Pendant(w, [&] {
            QWidget *vers = &w;
            if (cible == QLatin1String("canevas"))
                vers = w.CanvFocus();
            else if (cible == QLatin1String("champ"))
                vers = w.EditFieldUserNameIn();
            else if (cible == QLatin1String("menu"))
                vers = w.PopupMenuCompte();
            vers->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(vers, Qt::Key(touche));
            // Lets any queued reaction to the key (a beep, a dialog or a close) happen before the
            // checks.
            QCoreApplication::processEvents();
            QCOMPARE(ui.beeps, 0);
            QVERIFY(ui.plainMessages.isEmpty() && ui.dialogs.isEmpty());
            QVERIFY(w.isVisible());
            QVERIFY(w.DrapMovableModal);
            // Even in the pop-up, the key leaves account A selected.
            QCOMPARE(w.PopupMenuCompte()->currentIndex(), 0);
            w.PushButtonOk()->click();
        });
        QVERIFY(!w.isVisible());
        QCOMPARE(ui.beeps, 0);
    }

    // The help-tags box switches tool tips on and off at once, but AffHelpTag is written only at
    // OK. Three clicks from false leave it true, with one AffMasqHelpTags call.
    void boutonsDesOptions()
    {
        UiRecorder ui;
        m_app->AffHelpTag = false;
        WinPrefs w(m_env, m_services);
        Pendant(w, [&] {
            QVERIFY(w.StaticTextNomUser()->toolTip().isEmpty());
            w.CheckBoxAffHlpTg()->click();
            QCOMPARE(w.StaticTextNomUser()->toolTip(), QStringLiteral("ID du compte"));
            QVERIFY(!m_app->AffHelpTag);
            w.CheckBoxAffHlpTg()->click();
            QVERIFY(w.StaticTextNomUser()->toolTip().isEmpty());

            // This button beeps once and shows a single dialog with an Ok button.
            w.BevButtIntKey()->click();
            QCOMPARE(ui.beeps, 1);
            QCOMPARE(ui.dialogs.size(), 1);
            QCOMPARE(ui.dialogs.at(0).message, QStringLiteral("Disponible sur Mac OS uniquement."));
            QCOMPARE(ui.dialogs.at(0).action, QStringLiteral("Ok"));

            // The outgoing-server dialog sees the box as it is ticked now.
            w.CheckBoxAffHlpTg()->click();
            w.BevButtWsmtp()->click();
            // Recorded when the outgoing dialog opened. The first field is 1 because the box is
            // ticked after its third click.
            QCOMPARE(m_services.smtpVus, QStringList{QStringLiteral("1|anne|secret-anne")});

            // Typed text is cleaned as it comes.
            w.EditFieldUserNameIn()->setFocus();
            w.EditFieldUserNameIn()->end(false);
            // Across the typed Tab and the inserted tab, the field keeps only printable text and
            // the beep count rises from 1 to 2.
            QTest::keyClick(w.EditFieldUserNameIn(), Qt::Key_Tab);
            QCOMPARE(w.EditFieldUserNameIn()->text(), QStringLiteral("anne"));
            w.EditFieldUserNameIn()->insert(QStringLiteral("\tx"));
            QCOMPARE(w.EditFieldUserNameIn()->text(), QStringLiteral("annex"));
            QCOMPARE(ui.beeps, 2);
            // The SSL box enables the type field.
            w.CheckBoxSSLin()->click();
            QVERIFY(w.EditFieldSSLTypeIn()->isEnabled());
            w.CheckBoxSSLin()->click();
            QVERIFY(!w.EditFieldSSLTypeIn()->isEnabled());
            // Answers the question that the edited user name raises at OK.
            ui.dialogAnswers = {3};
            w.PushButtonOk()->click();
        });
        QVERIFY(m_app->AffHelpTag);
        QCOMPARE(m_env.journal.count(QStringLiteral("AffMasqHelpTags")), 1);
    }

    // portable: the preferences start in SordanePrefs. coche: the state of CheckBoxMobPref at OK.
    // trousseau: UtilTroussAcces. In every row, a move is expected only when coche differs from
    // portable, whatever the keychain option.
    void dossierALaFermeture_data()
    {
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("coche");
        QTest::addColumn<bool>("trousseau");
        QTest::addColumn<QString>("deplacement");
        QTest::newRow("system folder, box left") << false << false << false << QString();
        QTest::newRow("system folder, box ticked") << false << true << false << "config/Sordane -> /SordanePrefs";
        QTest::newRow("portable folder, box unticked") << true << false << false << "/SordanePrefs -> config/Sordane";
        QTest::newRow("keychain option, box unticked") << false << false << true << QString();
        QTest::newRow("keychain option, portable kept") << true << true << true << QString();
        QTest::newRow("keychain option, box newly ticked") << false << true << true << "config/Sordane -> /SordanePrefs";
        QTest::newRow("keychain option, box newly unticked") << true << false << true << "/SordanePrefs -> config/Sordane";
    }
    void dossierALaFermeture()
    {
        QFETCH(bool, portable);
        QFETCH(bool, coche);
        QFETCH(bool, trousseau);
        QFETCH(QString, deplacement);
        UiRecorder ui;
        // Creates the portable folder and points DossierPref at it, so the box opens ticked.
        if (portable) {
            QVERIFY(QDir().mkpath(m_dossier.filePath(QStringLiteral("SordanePrefs"))));
            m_app->DossierPref = m_dossier.filePath(QStringLiteral("SordanePrefs"));
        }
        m_app->UtilTroussAcces = trousseau;
        WinPrefs w(m_env, m_services);
        Pendant(w, [&] {
            QCOMPARE(w.CheckBoxMobPref()->isChecked(), portable);
            w.CheckBoxMobPref()->setChecked(coche);
            w.PushButtonOk()->click();
        });
        QStringList attendu;
        if (!deplacement.isEmpty()) {
            QString d = deplacement;
            // Expands the short form into real paths. For example, "config/Sordane ->
            // /SordanePrefs" becomes the temporary config/Sordane followed by the temporary root's
            // SordanePrefs, which matches EnvFaux's "sp/sn -> dp/dn".
            d.replace(QStringLiteral("config"), m_dossier.filePath(QStringLiteral("config")));
            d.replace(QStringLiteral("/SordanePrefs"), m_dossier.path() + QStringLiteral("/SordanePrefs"));
            attendu << QStringLiteral("DeplDossPref ") + d;
        }
        QStringList vu = m_env.journal.filter(QStringLiteral("DeplDossPref"));
        QCOMPARE(vu, attendu);
        // No keychain here: the keychain option shows nothing, at any close.
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join('\n')));
        QCOMPARE(ui.beeps, 0);
        // Every row saves exactly once, whether or not the folder moves.
        QCOMPARE(m_env.journal.count(QStringLiteral("PrefsSauver")), 1);
        // init() recreates only config/Sordane, so the portable folder is removed here to keep
        // later rows from starting inside it.
        if (portable)
            QDir(m_dossier.filePath(QStringLiteral("SordanePrefs"))).removeRecursively();
    }
};

int main(int argc, char **argv)
{
    // Widgets need a QApplication. qExec then runs each private slot in order, with init() before
    // each.
    QApplication app(argc, argv);
    TstWinPrefs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_winprefs.moc"
