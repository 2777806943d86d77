// The enabling rules applied to the real main window: every combination of
// the UI-free flag, the run flags, the counts, the window's visibility, the
// two bottom-bar toggles, the keep-running option and the automatic
// retrieval box, against the tables of what each menu item and control
// allows (written out here, not taken from the rules under test).
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "support/TestEnv.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/WinMain.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>

namespace {

class FenetresTest : public FenetresApp
{
public:
    void PushButtRel_SetEnabled(bool globale, bool actif) override
    {
        ++appels;
        dernierGlobale = globale;
        dernierActif = actif;
    }
    int appels = 0;
    bool dernierGlobale = false;
    bool dernierActif = false;
};

enum Run { Aucun, Releve, Purge };

struct Etat {
    bool D = false;   // DrapMenu
    Run run = Aucun;
    int spam = 0;
    int tous = 0;
    bool visible = false;
    bool log = false;  // history toggle down
    bool garder = false; // keep running when the main window is closed
    bool autoRel = false;
    bool cpte = false; // count window toggle down

    QString texte() const
    {
        return QStringLiteral("D=%1 run=%2 spam=%3 tous=%4 visible=%5 log=%6 garder=%7 autoRel=%8 cpte=%9")
            .arg(D)
            .arg(int(run))
            .arg(spam)
            .arg(tous)
            .arg(visible)
            .arg(log)
            .arg(garder)
            .arg(autoRel)
            .arg(cpte);
    }
};

// What the menu bar allows.
QMap<QString, bool> itemsAttendus(const Etat &e)
{
    const bool R = e.run == Releve, P = e.run == Purge;
    return {
        {"Fich_Relever", e.D},
        {"Fich_Purger", e.D && e.spam > 0},
        {"FichierStop", R || P},
        {"FichierFermer", (e.D || (e.garder && (R || P))) && (e.visible || e.log)},
        {"AppleAPropos", e.D},
        {"AppleVMaJ", e.D},
        {"ApplePrefs", e.D},
        {"WinProgMenu", e.D || R || P},
        {"WinLogMenu", e.D || R || P},
        {"AideAide", e.D},
    };
}

// What the main window's controls allow.
QMap<QString, bool> controlesAttendus(const Etat &e)
{
    const bool R = e.run == Releve, P = e.run == Purge;
    const bool lignes = e.D && e.tous > 0;
    QMap<QString, bool> m{
        {"BevButtRelever", e.D || R},
        {"BevButtPurger", (e.D && e.spam > 0) || P},
        {"CheckBoxAutoPurg", e.D && e.autoRel},
    };
    for (const char *nom : {"BevButtTouchEsp", "BevButtTouchV", "BevButtTouchB", "BevButtTouchFg", "BevButtTouchFd",
                            "BevButtRepOutApp", "BevButtVerifListe", "BevButtBloquerInc", "BevButtTtBloquer",
                            "BevButtTtPasser"})
        m.insert(QString::fromLatin1(nom), lignes);
    for (const char *nom : {"BevButtRepInApp", "BevButtSelLapp", "TxtAreaSource", "EditFieldNbLignCharg",
                            "CheckBoxVerifDest", "EditFieldBloquer", "EditFieldPasser", "BevButtBloquerMoins",
                            "BevButtBloquerPlus", "BevButtPasserMoins", "BevButtPasserPlus", "CheckBoxLappApPurge",
                            "CheckBoxRelApPurge", "CheckBoxAutoRel", "EdFieldAutoRelDelai"})
        m.insert(QString::fromLatin1(nom), e.D);
    return m;
}

} // namespace

class TstReglesAppliquees : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Points resource lookup at the test resource folder before any window or menu bar is built.
    void initTestCase() { Ressources::SetFolder(testsupport::ResourceDir()); }

    // Runs 2 visibility states × 128 flag patterns × 3 run states, 768 cases in all. Each case
    // sets the state on the real objects, applies both rule sets, then checks every item and
    // control against the tables above.
    void matrice()
    {
        AppState app;
        FenetresTest fenetres;
        // Registered before WinMain is built and reset to nullptr at the end, so the registration
        // does not outlive the local fenetres object.
        WinMain::SetFenetresApp(&fenetres);
        WinMain w;
        // Without a MenuBar1, ItemMenu would find no items to check.
        w.setMenuBar(new MenuBar1);

        int cas = 0;
        for (const bool visible : {false, true}) {
            w.setVisible(visible);
            // Each of the seven bits sets one flag: bit 0 D, 1 spam, 2 tous, 3 log, 4 garder, 5
            // autoRel, 6 cpte. For example, bits 37 (0b0100101) gives D, three listed messages and
            // automatic retrieval, with everything else off.
            for (int bits = 0; bits < (1 << 7); ++bits) {
                for (const Run run : {Aucun, Releve, Purge}) {
                    Etat e;
                    e.visible = visible;
                    e.run = run;
                    e.D = bits & 1;
                    e.spam = (bits & 2) ? 1 : 0;
                    e.tous = (bits & 4) ? 3 : 0;
                    e.log = bits & 8;
                    e.garder = bits & 16;
                    e.autoRel = bits & 32;
                    e.cpte = bits & 64;

                    // Mirrors e onto the window, the list, the toggles and AppState. The rules
                    // under test read these values, not e.
                    Fncts::DrapMenu = e.D;
                    // At most one of the two run flags is set in any case, so the state with both
                    // flags on is never tried.
                    w.Etat.BtnReleverMessOn = run == Releve;
                    w.Etat.BtnSupprMessOn = run == Purge;
                    w.Liste().NbSpam = e.spam;
                    w.Liste().NbTousMess = e.tous;
                    w.BevButtAffLog()->SetValue(e.log);
                    w.BevButtAffCpteMess()->SetValue(e.cpte);
                    w.CheckBoxAutoRel()->setChecked(e.autoRel);
                    app.PasQuitQdClose = e.garder;
                    // WinCptMessGlobal follows bit 1 along with spam rather than varying on its
                    // own. The recorded dernierGlobale is checked against it below.
                    app.WinCptMessGlobal = bits & 2;
                    // Cleared per case, so the count afterwards holds only the
                    // PushButtRel_SetEnabled calls made by this case's two Appliquer calls.
                    fenetres.appels = 0;

                    // Menu items are applied first, then the controls. Both read the state set
                    // just above.
                    w.AppliquerMenuItems();
                    w.AppliquerBoutons();
                    ++cas;

                    const QMap<QString, bool> items = itemsAttendus(e);
                    for (auto it = items.cbegin(); it != items.cend(); ++it) {
                        QAction *item = w.ItemMenu(it.key());
                        // Fails with the item's name instead of dereferencing a null action when
                        // an item is not found.
                        QVERIFY2(item, qPrintable(it.key()));
                        QVERIFY2(item->isEnabled() == it.value(), qPrintable(it.key() + QLatin1Char(' ') + e.texte()));
                    }
                    const QMap<QString, bool> controles = controlesAttendus(e);
                    // 3 + 10 + 15 names. A name listed twice would fold into one QMap key, and
                    // this count would catch it.
                    QCOMPARE(controles.size(), 28);
                    for (auto it = controles.cbegin(); it != controles.cend(); ++it) {
                        auto *c = w.findChild<QWidget *>(it.key());
                        // A control not found under its object name fails here, named, rather than
                        // being skipped.
                        QVERIFY2(c, qPrintable(it.key()));
                        QVERIFY2(c->isEnabled() == it.value(), qPrintable(it.key() + QLatin1Char(' ') + e.texte()));
                    }
                    // The count window's Retrieve button: touched only while
                    // its toggle is down, and then enabled with the interface.
                    QCOMPARE(fenetres.appels, e.cpte ? 1 : 0);
                    if (e.cpte) {
                        QCOMPARE(fenetres.dernierActif, e.D);
                        QCOMPARE(fenetres.dernierGlobale, app.WinCptMessGlobal);
                    }
                    // The edit items and the quit item are never disabled.
                    for (const char *nom : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll",
                                            "FichierQuitter"})
                        QVERIFY(w.ItemMenu(QString::fromLatin1(nom))->isEnabled());
                }
            }
        }
        // Proves that no case was skipped by the nested loops.
        QCOMPARE(cas, 2 * 128 * 3);
        WinMain::SetFenetresApp(nullptr);
    }

    void marquesDuMenuFenetre_data()
    {
        QTest::addColumn<bool>("initProg");
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("log");
        // When both marks stay set, the row expects "=". When exactly one is set, the letter names
        // it. Otherwise "-" is expected.
        QTest::addColumn<QString>("marques"); // "P" main window item, "J" history item, "-" none, "=" untouched
        // Until initProg is set, AppliquerWinMenu must leave both pre-set marks as they were.
        QTest::newRow("before start-up has finished") << false << "main" << true << false << "=";
        QTest::newRow("main window in front") << true << "main" << true << false << "P";
        QTest::newRow("main window in front but hidden") << true << "main" << false << false << "-";
        QTest::newRow("history window in front") << true << "log" << true << true << "J";
        QTest::newRow("history in front, its toggle up") << true << "log" << true << false << "-";
        QTest::newRow("a panel came last") << true << "none" << true << true << "-";
    }
    void marquesDuMenuFenetre()
    {
        QFETCH(bool, initProg);
        QFETCH(QString, front);
        QFETCH(bool, visible);
        QFETCH(bool, log);
        QFETCH(QString, marques);

        struct Journal : FenetresApp {
            QObject journal;
            QObject *WinLog() const override { return const_cast<QObject *>(&journal); }
        } fenetres;
        WinMain::SetFenetresApp(&fenetres);
        AppState app;
        WinMain w;
        w.setMenuBar(new MenuBar1);
        w.setVisible(visible);
        app.initProg = initProg;
        // Maps the row's front text to the object that was last in front. The "none" row gives
        // nullptr, as when a panel came last.
        app.FenetrFront = front == "main" ? static_cast<QObject *>(&w)
                                          : (front == "log" ? &fenetres.journal : nullptr);
        w.BevButtAffLog()->SetValue(log);
        // Marks as they stood before.
        w.ItemMenu("WinProgMenu")->setChecked(true);
        w.ItemMenu("WinLogMenu")->setChecked(true);
        w.AppliquerWinMenu();
        const bool p = w.ItemMenu("WinProgMenu")->isChecked();
        const bool j = w.ItemMenu("WinLogMenu")->isChecked();
        if (marques == "=")
            QVERIFY(p && j);
        else
            QCOMPARE(QString(p ? "P" : (j ? "J" : "-")), marques);
        // Outside the untouched row, the two marks are never both set.
        QVERIFY(!(p && j) || marques == "=");
        WinMain::SetFenetresApp(nullptr);
    }
};

QTEST_MAIN(TstReglesAppliquees)
#include "tst_reglesappliquees.moc"
