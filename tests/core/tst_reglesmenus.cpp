/*
 * Tests the rules that enable menu items and controls, the count window's Retrieve button, the
 * name lookup Actif, and the Window menu's check marks. etat builds an EtatInterface from one row
 * of the matrix; actifs keeps the names of the enabled entries and noms keeps every name. Results
 * are sorted and compared to sorted space-separated lists, so order is checked only in ordre.
 */
#include "core/ReglesMenus.h"

#include <QTest>

using namespace ReglesApp;

// Lets the two state types be QTest data columns.
Q_DECLARE_METATYPE(ReglesApp::EtatInterface)
Q_DECLARE_METATYPE(ReglesApp::EtatWinMenu)

namespace {

// The state of one row of the matrix: the interface free or not, which run is
// on, the counts, and what is shown.
enum Run { Aucun, Releve, Purge };

// Run sets at most one of the two run flags; counts are narrowed to qint16, and auto retrieval and
// the count window default to off.
EtatInterface etat(bool libre, Run run, int nbTous, int nbSpam, bool garderOuvert, bool mainVisible, bool logAffiche,
                   bool autoRel = false, bool cpteMess = false)
{
    EtatInterface e;
    e.DrapMenu = libre;
    e.BtnReleverMessOn = run == Releve;
    e.BtnSupprMessOn = run == Purge;
    e.NbTousMess = qint16(nbTous);
    e.NbSpam = qint16(nbSpam);
    e.PasQuitQdClose = garderOuvert;
    e.MainVisible = mainVisible;
    e.BevButtAffLog = logAffiche;
    e.CheckBoxAutoRel = autoRel;
    e.BevButtAffCpteMess = cpteMess;
    return e;
}

QStringList actifs(const QList<EtatActif> &etats)
{
    QStringList r;
    for (const EtatActif &e : etats)
        if (e.Actif)
            r.append(e.Nom);
    return r;
}

QStringList noms(const QList<EtatActif> &etats)
{
    QStringList r;
    for (const EtatActif &e : etats)
        r.append(e.Nom);
    return r;
}

// Libres are the controls on whenever the interface is free, whatever the counts; DesLignes come
// on only when the list has rows.
const QString Libres = "BevButtRepInApp BevButtSelLapp TxtAreaSource EditFieldNbLignCharg CheckBoxVerifDest "
                       "EditFieldBloquer EditFieldPasser BevButtBloquerMoins BevButtBloquerPlus BevButtPasserMoins "
                       "BevButtPasserPlus CheckBoxLappApPurge CheckBoxRelApPurge CheckBoxAutoRel EdFieldAutoRelDelai";
const QString DesLignes = "BevButtTouchEsp BevButtTouchV BevButtTouchB BevButtTouchFg BevButtTouchFd BevButtRepOutApp "
                          "BevButtVerifListe BevButtBloquerInc BevButtTtBloquer BevButtTtPasser";

// SkipEmptyParts makes an empty expectation an empty list, which rows expecting nothing rely on.
QStringList liste(const QString &s)
{
    QStringList l = s.split(' ', Qt::SkipEmptyParts);
    l.sort();
    return l;
}

} // namespace

class TstReglesMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The ten items in the order the enabling event sets them, and the
    // controls in the order of EnableMenuBoutons.
    void ordre()
    {
        // A default state is enough: the names and their order do not depend on the state.
        const EtatInterface e;
        QCOMPARE(noms(Event_EnableMenuItems(e)),
                 QString("Fich_Relever Fich_Purger FichierStop FichierFermer AppleAPropos AppleVMaJ ApplePrefs "
                         "WinProgMenu WinLogMenu AideAide")
                     .split(' '));
        QCOMPARE(noms(EnableMenuBoutons(e).Controles),
                 QString("BevButtRelever BevButtPurger BevButtTouchEsp BevButtTouchV BevButtTouchB BevButtTouchFg "
                         "BevButtTouchFd BevButtRepOutApp BevButtRepInApp BevButtVerifListe BevButtBloquerInc "
                         "BevButtTtBloquer BevButtTtPasser BevButtSelLapp TxtAreaSource EditFieldNbLignCharg "
                         "CheckBoxVerifDest EditFieldBloquer EditFieldPasser BevButtBloquerMoins BevButtBloquerPlus "
                         "BevButtPasserMoins BevButtPasserPlus CheckBoxLappApPurge CheckBoxRelApPurge CheckBoxAutoRel "
                         "EdFieldAutoRelDelai CheckBoxAutoPurg")
                     .split(' '));
    }

    void menus_data()
    {
        QTest::addColumn<EtatInterface>("e");
        QTest::addColumn<QString>("attendus");
        const QString tousLibres = "Fich_Relever FichierFermer AppleAPropos AppleVMaJ ApplePrefs WinProgMenu WinLogMenu AideAide";
        // Fich_Purger needs red rows, so a zero or negative red count leaves it off.
        QTest::newRow("free, empty list") << etat(true, Aucun, 0, 0, false, true, false) << tousLibres;
        QTest::newRow("free, red rows") << etat(true, Aucun, 5, 2, false, true, false) << tousLibres + " Fich_Purger";
        QTest::newRow("free, rows, none red") << etat(true, Aucun, 5, 0, false, true, false) << tousLibres;
        QTest::newRow("free, negative red count") << etat(true, Aucun, 5, -1, false, true, false) << tousLibres;
        // With the main window hidden and no history shown, there is nothing for FichierFermer to
        // close.
        QTest::newRow("free, main hidden, no history")
            << etat(true, Aucun, 0, 0, false, false, false)
            << "Fich_Relever AppleAPropos AppleVMaJ ApplePrefs WinProgMenu WinLogMenu AideAide";
        QTest::newRow("free, main hidden, history shown") << etat(true, Aucun, 0, 0, false, false, true) << tousLibres;
        // During a run FichierFermer needs keep-running on and a window shown, main or history.
        QTest::newRow("retrieval, keep-running off") << etat(false, Releve, 3, 1, false, true, true)
                                                     << "FichierStop WinProgMenu WinLogMenu";
        QTest::newRow("retrieval, keep-running on, main shown")
            << etat(false, Releve, 3, 1, true, true, false) << "FichierStop FichierFermer WinProgMenu WinLogMenu";
        QTest::newRow("retrieval, keep-running on, nothing to close")
            << etat(false, Releve, 3, 1, true, false, false) << "FichierStop WinProgMenu WinLogMenu";
        QTest::newRow("purge, keep-running on, history shown")
            << etat(false, Purge, 3, 3, true, false, true) << "FichierStop FichierFermer WinProgMenu WinLogMenu";
        // Not free and no run, as under a modal window: every item is off, FichierStop too.
        QTest::newRow("modal window, no run") << etat(false, Aucun, 3, 3, true, true, true) << "";
    }
    void menus()
    {
        QFETCH(EtatInterface, e);
        QFETCH(QString, attendus);
        QStringList a = actifs(Event_EnableMenuItems(e));
        a.sort();
        QCOMPARE(a, liste(attendus));
    }

    void boutons_data()
    {
        QTest::addColumn<EtatInterface>("e");
        QTest::addColumn<QString>("attendus");
        // When free, BevButtRelever is always on; BevButtPurger needs red rows, and
        // CheckBoxAutoPurg follows the automatic retrieval tick in these rows.
        QTest::newRow("free, empty list: state buttons and mail reply off")
            << etat(true, Aucun, 0, 0, false, true, false) << "BevButtRelever " + Libres;
        QTest::newRow("free, rows, none red, automatic retrieval ticked")
            << etat(true, Aucun, 4, 0, false, true, false, true)
            << "BevButtRelever " + Libres + " " + DesLignes + " CheckBoxAutoPurg";
        QTest::newRow("free, red rows, automatic retrieval unticked")
            << etat(true, Aucun, 4, 1, false, true, false, false)
            << "BevButtRelever BevButtPurger " + Libres + " " + DesLignes;
        // During a run only that run's own button stays on, so the run can be stopped.
        QTest::newRow("retrieval: its stop button only") << etat(false, Releve, 4, 1, false, true, false, true)
                                                         << "BevButtRelever";
        QTest::newRow("purge: its stop button only") << etat(false, Purge, 4, 1, false, true, false, true)
                                                     << "BevButtPurger";
        QTest::newRow("modal window: nothing") << etat(false, Aucun, 4, 1, false, true, false, true) << "";
    }
    void boutons()
    {
        QFETCH(EtatInterface, e);
        QFETCH(QString, attendus);
        QStringList a = actifs(EnableMenuBoutons(e).Controles);
        a.sort();
        QCOMPARE(a, liste(attendus));
    }

    // The count window's Retrieve button is touched only while its toggle is
    // down, so no count window is created by the rule.
    void boutonFenetreCompte()
    {
        // With the count window's toggle up the rule leaves its button untouched; with it down the
        // button follows whether the interface is free.
        QCOMPARE(EnableMenuBoutons(etat(true, Aucun, 0, 0, false, true, false, false, false)).PushButtRel, std::nullopt);
        QCOMPARE(EnableMenuBoutons(etat(true, Aucun, 0, 0, false, true, false, false, true)).PushButtRel,
                 std::optional<bool>(true));
        QCOMPARE(EnableMenuBoutons(etat(false, Releve, 0, 0, false, true, false, false, true)).PushButtRel,
                 std::optional<bool>(false));
        // Actif looks a name up in name and state pairs; a name not in the list counts as off.
        QVERIFY(Actif({{"a", true}, {"b", false}}, "a"));
        QVERIFY(!Actif({{"a", true}}, "absent"));
    }

    void winMenu_data()
    {
        QTest::addColumn<EtatWinMenu>("e");
        QTest::addColumn<int>("attendu"); // -1 left as they are, 0 none, 1 main window, 2 history
        // Builds the aggregate in field order: start-up done, front window, main window visible,
        // history toggle down.
        auto w = [](bool init, FenetreFront f, bool mainVisible, bool log) {
            return EtatWinMenu{init, f, mainVisible, log};
        };
        // Before start-up ends the rule gives no value, leaving the marks as they are.
        QTest::newRow("before start-up ends") << w(false, FenetreFront::Principale, true, false) << -1;
        QTest::newRow("main window in front") << w(true, FenetreFront::Principale, true, true) << 1;
        // A front window that is hidden or whose toggle is up gets no mark.
        QTest::newRow("main window in front but hidden") << w(true, FenetreFront::Principale, false, false) << 0;
        QTest::newRow("history in front") << w(true, FenetreFront::Journal, true, true) << 2;
        QTest::newRow("history remembered, toggle up") << w(true, FenetreFront::Journal, true, false) << 0;
        QTest::newRow("another window last") << w(true, FenetreFront::Aucune, true, true) << 0;
    }
    void winMenu()
    {
        QFETCH(EtatWinMenu, e);
        QFETCH(int, attendu);
        const auto m = CheckWinMenu(e);
        if (attendu < 0) {
            QVERIFY(!m);
            return;
        }
        QVERIFY(m);
        // The first flag marks the main window, the second the history.
        QCOMPARE(*m, (MarquesWinMenu{attendu == 1, attendu == 2}));
    }
};

QTEST_GUILESS_MAIN(TstReglesMenus)
#include "tst_reglesmenus.moc"
