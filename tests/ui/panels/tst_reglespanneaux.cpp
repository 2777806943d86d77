// The rules of the details panel and of the count windows, without any
// window: the identity sign, the docking, the saved frames, the count cells,
// the buttons' width, the flashing alert, the list requests and the
// opening, closing and switching of the count window.
#include "ui/panels/ReglesPanneaux.h"

#include <QTest>

using namespace Panneaux;

namespace {

// The count windows as a script: which kind is open, which closes refuse,
// and what was asked of them.
class FenetresFaux : public FenetresCpteMess
{
public:
    int ouverte = -1; // -1 none, 0 floating, 1 global
    // When set, every Fermer call fails and leaves the open kind unchanged, so a test can script a
    // close that the window refuses.
    bool refuser = false;
    // Each call appends one line in call order, and the tests compare the whole list, so an extra,
    // missing or reordered call fails the test. In the expected lists, the kind prints as 0 or 1.
    QStringList journal;
    // Flash returns this one state for both kinds, and it starts idle, so a stop request with
    // nothing running finds nothing to stop.
    EtatFlash flash;

    bool Ouverte() const override { return ouverte >= 0; }
    bool Fermer(bool globale) override
    {
        // The close is logged before the checks, so a refused or mismatched close still appears in
        // the journal.
        journal << QStringLiteral("fermer %1").arg(globale);
        // A close succeeds only for the kind that is open: int(globale) maps false to 0 and true
        // to 1. So asking to close the global window while the floating one (0) is open returns
        // false.
        if (refuser || ouverte != int(globale))
            return false;
        ouverte = -1;
        return true;
    }
    void Ouvrir(bool globale) override
    {
        journal << QStringLiteral("ouvrir %1").arg(globale);
        // Opening replaces the recorded kind without closing the other one, so the journal shows a
        // close only when the rules under test ask for it.
        ouverte = int(globale);
    }
    void Demander(bool globale, int ligne, int nb) override
    {
        journal << QStringLiteral("demande %1 %2 %3").arg(globale).arg(ligne).arg(nb);
    }
    EtatFlash &Flash(bool) override { return flash; }
    void FlashDemande(bool globale) override { journal << QStringLiteral("flash %1").arg(globale); }
    // The text is logged alone, with no prefix, so the error rows compare against the full
    // message.
    void MessageInterne(const QString &texte) override { journal << texte; }
};

using Lignes = QList<DemandesCpteMess::Ligne>;

} // namespace

// Each slot ending in _data fills a table of rows, and Qt Test runs the matching slot once per
// row, reading the columns with QFETCH.
class TstReglesPanneaux : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signe_data()
    {
        QTest::addColumn<QString>("envoye");
        QTest::addColumn<QString>("recu");
        QTest::addColumn<int>("signe");
        // The enum values are stored as int, so the column can hold them without registering Signe
        // as a metatype.
        const int inchange = int(Signe::Inchange), egal = int(Signe::Egal), diff = int(Signe::Different);
        QTest::newRow("12 and 12") << "12" << "12" << egal;
        QTest::newRow("12 and 13") << "12" << "13" << diff;
        // The rows show the identifiers are compared as numbers read from the start of the text:
        // leading zeros and anything after the number are ignored, and text with no leading digits
        // reads as 0.
        QTest::newRow("007 and 7: compared as numbers") << "007" << "7" << egal;
        QTest::newRow("no digits reads 0") << "abc" << "0" << egal;
        QTest::newRow("no digits against 1") << "abc" << "1" << diff;
        QTest::newRow("leading number only") << "7 (bis)" << "7" << egal;
        // An empty side gives Inchange even when the other side holds digits, so emptiness is
        // checked before the "no digits reads 0" rule applies.
        QTest::newRow("one empty") << "" << "5" << inchange;
        QTest::newRow("both empty") << "" << "" << inchange;
    }
    void signe()
    {
        QFETCH(QString, envoye);
        QFETCH(QString, recu);
        QFETCH(int, signe);
        QCOMPARE(int(SigneIDs(envoye, recu)), signe);
    }

    // One call of RePosFenetr on a 1920 x 1080 screen, the panel 292 x 134,
    // from a given docking memory.
    void rePosFenetr_data()
    {
        QTest::addColumn<QList<int>>("memoire"); // DecX, DecY, LargMain, HautMain before
        QTest::addColumn<QRect>("principale");
        QTest::addColumn<QPoint>("panneau");
        QTest::addColumn<bool>("suivre");
        QTest::addColumn<bool>("defaut");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<bool>("appliquer");
        QTest::addColumn<QList<int>>("apres");

        // The main window's bottom is at 100 + 660 = 760, so the default place is x 100, y 760 +
        // 26 = 786. The memory stores that as an offset from the main window, 0 and 686, together
        // with the main window's size.
        const QRect main(100, 100, 800, 660);
        const QList<int> aucune{0, 0, 0, 0};
        const QList<int> sousMain{0, 686, 800, 660}; // the default place, recorded
        QTest::newRow("first start: under the left edge, 26 below")
            << aucune << main << QPoint(0, 0) << false << true << QPoint(100, 786) << true << sousMain;
        QTest::newRow("dragged with Alt: the default place again")
            << QList<int>{300, 0, 800, 660} << main << QPoint(400, 100) << false << true << QPoint(100, 786) << true
            << sousMain;
        // A drop at (700, 300) is kept as it is, so Appliquer is false. The stored offset becomes
        // 700 − 100 = 600 and 300 − 100 = 200.
        QTest::newRow("dropped: stays, its offset remembered")
            << sousMain << main << QPoint(700, 300) << false << false << QPoint(700, 300) << false
            << QList<int>{600, 200, 800, 660};
        // The panel is pulled from x −50 to 0, so the stored offset is 0 − 100 = −100.
        QTest::newRow("partly left of the screen: pulled to 0")
            << aucune << main << QPoint(-50, 200) << false << false << QPoint(0, 200) << true
            << QList<int>{-100, 100, 800, 660};
        // On a 1920-wide screen, the last x that keeps the 292-wide panel whole is 1920 − 292 =
        // 1628, so the offset is 1628 − 100 = 1528.
        QTest::newRow("on a second screen: pulled back")
            << aucune << main << QPoint(2500, 200) << false << false << QPoint(1628, 200) << true
            << QList<int>{1528, 100, 800, 660};
        // The panel is raised to y 38, so the offset is 38 − 100 = −62.
        QTest::newRow("above the 38-pixel line") << aucune << main << QPoint(300, -10) << false << false
                                                  << QPoint(300, 38) << true << QList<int>{200, -62, 800, 660};
        // The default y would be 600 + 660 + 26 = 1286. The panel is pulled up to 1080 − 134 =
        // 946, which overlaps the main window, and the offset is 946 − 600 = 346.
        QTest::newRow("main window too low: overlaps it")
            << aucune << QRect(100, 600, 800, 660) << QPoint(0, 0) << false << true << QPoint(100, 946) << true
            << QList<int>{0, 346, 800, 660};
        // The main window moves by (30, 20), and the panel keeps its offset (0, 686): (130 + 0,
        // 120 + 686) = (130, 806).
        QTest::newRow("follows a move") << sousMain << QRect(130, 120, 800, 660) << QPoint(100, 786) << true << false
                                        << QPoint(130, 806) << true << sousMain;
        // With a zero offset, the panel sits left of the old middle at 400, so widening the main
        // window leaves its x at 100 + 0.
        QTest::newRow("main 100 wider: the default place keeps its left")
            << sousMain << QRect(100, 100, 900, 660) << QPoint(100, 786) << true << false << QPoint(100, 786) << true
            << sousMain;
        // An offset of 600 is right of the old middle at 400, so the panel takes the 100 extra
        // pixels: 100 + 600 + 100 = 800. The memory keeps the old offset and the old main size.
        QTest::newRow("main 100 wider: a panel right of its middle moves 100")
            << QList<int>{600, 200, 800, 660} << QRect(100, 100, 900, 660) << QPoint(700, 300) << true << false
            << QPoint(800, 300) << true << QList<int>{600, 200, 800, 660};
        // The height grows by 50, so y = 100 + 686 + 50 = 836. The memory stays as it was.
        QTest::newRow("main 50 taller: the default place moves 50 down")
            << sousMain << QRect(100, 100, 800, 710) << QPoint(100, 786) << true << false << QPoint(100, 836) << true
            << sousMain;
        // Following would put the panel at y 400 + 686 = 1086, past the limit of 946. The clamped
        // place becomes the new offset: 946 − 400 = 546.
        QTest::newRow("following off the screen: the corrected place is the new offset")
            << sousMain << QRect(100, 400, 800, 660) << QPoint(100, 786) << true << false << QPoint(100, 946) << true
            << QList<int>{0, 546, 800, 660};
    }
    void rePosFenetr()
    {
        QFETCH(QList<int>, memoire);
        QFETCH(QRect, principale);
        QFETCH(QPoint, panneau);
        QFETCH(bool, suivre);
        QFETCH(bool, defaut);
        QFETCH(QPoint, place);
        QFETCH(bool, appliquer);
        QFETCH(QList<int>, apres);
        // The memory fields are 16-bit, so the row values are narrowed to qint16.
        MemoireDock m{qint16(memoire[0]), qint16(memoire[1]), qint16(memoire[2]), qint16(memoire[3])};
        // The screen is 1920 x 1080 and the panel 292 x 134 in every row. The memory is read back
        // afterwards, so the call updates it in place.
        const PlaceDock p = RePosDetails(m, {principale.x(), principale.y(), principale.width(), principale.height()},
                                         {panneau.x(), panneau.y(), 292, 134}, 1920, 1080, suivre, defaut);
        QCOMPARE(QPoint(p.X, p.Y), place);
        QCOMPARE(p.Appliquer, appliquer);
        // DecL, DecT, MemW and MemH hold, in order, the DecX, DecY, LargMain and HautMain values
        // of the memory column.
        QCOMPARE((QList<int>{m.DecL, m.DecT, m.MemW, m.MemH}), apres);
    }

    // The count window's saved frame on a 1280 x 1024 screen.
    void cadreCpteMess_data()
    {
        QTest::addColumn<QRect>("sauve");
        QTest::addColumn<QRect>("cadre");
        // This is the default frame for a 1280-wide screen. Any failed check below returns this
        // whole frame, not just a corrected edge.
        const QRect defaut(1060, 50, 210, 160);
        QTest::newRow("none saved") << QRect(-1, -1, -1, -1) << defaut;
        // A top edge of 37 is refused while 38 is kept, the same 38-pixel line as the details
        // panel uses.
        QTest::newRow("top 37") << QRect(100, 37, 210, 160) << defaut;
        QTest::newRow("top 38") << QRect(100, 38, 210, 160) << QRect(100, 38, 210, 160);
        // 1070 + 210 = 1280 lands exactly on the screen's edge and is kept; one pixel more, 1281,
        // is refused.
        QTest::newRow("right edge on the screen's") << QRect(1070, 60, 210, 160) << QRect(1070, 60, 210, 160);
        QTest::newRow("one pixel past it") << QRect(1071, 60, 210, 160) << defaut;
        // 900 + 160 = 1060 passes the bottom of the 1024-high screen.
        QTest::newRow("bottom edge past the screen's") << QRect(100, 900, 210, 160) << defaut;
        QTest::newRow("width 40") << QRect(100, 60, 40, 160) << defaut;
        QTest::newRow("the minimum 50 x 50") << QRect(100, 60, 50, 50) << QRect(100, 60, 50, 50);
    }
    void cadreCpteMess()
    {
        QFETCH(QRect, sauve);
        QFETCH(QRect, cadre);
        const CadreFen c = CadreUtilisable({sauve.x(), sauve.y(), sauve.width(), sauve.height()}, LargeurMinCpteMess,
                                           HauteurMinCpteMess, 1280, 1024, CadreCpteMessDefaut(1280));
        QCOMPARE(QRect(c.Left, c.Top, c.Width, c.Height), cadre);
    }

    void texteCompte()
    {
        // A count of −1 gives a single space, which is the blank cell the request rows below
        // expect.
        QCOMPARE(TexteCompte(-1), QStringLiteral(" "));
        QCOMPARE(TexteCompte(0), QStringLiteral("0"));
        QCOMPARE(TexteCompte(12), QStringLiteral("12"));
        QCOMPARE(TexteCompte(123456), QStringLiteral("123456"));
    }

    void boutons_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("fenetre");
        QTest::addColumn<int>("boutons");
        QTest::newRow("120 wide") << 120 << false << 120 << 47;
        QTest::newRow("121 wide: the half's whole part") << 121 << false << 121 << 47;
        // The rows show that Ctrl widens a 120 window to 136 but leaves a 400 window at 400, with
        // buttons 56 wide in both cases.
        QTest::newRow("120 with Ctrl snaps to 136") << 120 << true << 136 << 56;
        QTest::newRow("136") << 136 << false << 136 << 56;
        QTest::newRow("wide with Ctrl") << 400 << true << 400 << 56;
        QTest::newRow("the minimum 50") << 50 << false << 50 << 12;
    }
    void boutons()
    {
        QFETCH(int, largeur);
        QFETCH(bool, ctrl);
        QFETCH(int, fenetre);
        QFETCH(int, boutons);
        const BoutonsCpteMess b = DispositionBoutons(largeur, ctrl);
        QCOMPARE(b.LargeurFenetre, fenetre);
        QCOMPARE(b.LargeurBoutons, boutons);
    }

    // The flash state machine driven by a script: "o" the window opens, "s"
    // a start request, "x" a stop request, "t" one tick of the timer. The
    // result: for each request "+" (carried out) or "-" (ignored), for each
    // tick "1" (rectangle shown), "0" (hidden) or "p" (hidden and parked).
    void flash_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("resultat");
        QTest::newRow("a flash cycles 250 ms shown, 250 hidden, 250 shown, 750 hidden")
            << "s t t t t t t t t" << "+ 1 0 1 0 0 0 1 0";
        QTest::newRow("a start while it runs changes nothing") << "s t t s t t" << "+ 1 0 - 1 0";
        // After a stop, the next tick parks the rectangle, whichever step of the cycle it
        // interrupts.
        QTest::newRow("a stop hides it at the next tick, whatever the step") << "s t x t" << "+ 1 + p";
        QTest::newRow("a start within the stop's 250 ms is ignored") << "s t x s t" << "+ 1 + - p";
        QTest::newRow("the next flash begins shown") << "s t t x t s t" << "+ 1 0 + p + 1";
        QTest::newRow("a stop on an idle window") << "x" << "-";
        // Right after opening, the first start is refused and the tick parks. A start after that
        // tick is accepted and shows at once.
        QTest::newRow("a start in the first 250 ms after opening") << "o s t s t" << "- p + 1";
    }
    void flash()
    {
        QFETCH(QString, script);
        QFETCH(QString, resultat);
        EtatFlash e;
        QStringList sortie;
        for (const QString &pas : script.split(QLatin1Char(' '))) {
            if (pas == QLatin1String("o")) {
                OuvertureFlash(e);
            } else if (pas == QLatin1String("s") || pas == QLatin1String("x")) {
                // A start is passed as 2 and a stop as 1, the same values RefreshCpteMess receives
                // below. The returned bool tells whether the request was taken.
                sortie << (DemandeFlash(e, pas == QLatin1String("s") ? 2 : 1) ? QStringLiteral("+")
                                                                             : QStringLiteral("-"));
            } else {
                const TickFlash t = Tick(e);
                sortie << (t.Garer ? QStringLiteral("p") : t.Visible ? QStringLiteral("1") : QStringLiteral("0"));
                // A tick may never report the rectangle as both parked and shown.
                QVERIFY(!(t.Garer && t.Visible));
            }
        }
        QCOMPARE(sortie.join(QLatin1Char(' ')), resultat);
    }

    // Every request written before a list tick is carried out.
    void demandes_data()
    {
        QTest::addColumn<Lignes>("avant");
        QTest::addColumn<QList<QList<int>>>("demandes"); // (row or -1, count)
        QTest::addColumn<QList<int>>("table");           // the accounts' counts at the tick
        QTest::addColumn<QStringList>("comptes");        // the count cells after it

        // The cells hold the counts as text. The names A, B and C line up by index with the table
        // built in demandes.
        const Lignes trois{{"3", "A"}, {"5", "B"}, {"7", "C"}};
        // A count of −1 for a row blanks that row's cell.
        QTest::newRow("a list reset: one request per account, every row blank")
            << trois << QList<QList<int>>{{0, -1}, {1, -1}, {2, -1}} << QList<int>{-1, -1, -1}
            << QStringList{" ", " ", " "};
        // Each row request carries its own count, which replaces the table's value: row 1 takes 7
        // rather than 5, and row 2 takes 4 rather than 7.
        QTest::newRow("two rows in one handler: both") << trois << QList<QList<int>>{{1, 7}, {2, 4}}
                                                        << QList<int>{3, 5, 7} << QStringList{"3", "7", "4"};
        // A full refresh copies the table, then the row request after it overrides row 0 with 9.
        // The table's −1 for C gives a blank cell.
        QTest::newRow("a full refresh then one row") << trois << QList<QList<int>>{{-1, -1}, {0, 9}}
                                                      << QList<int>{0, 12, -1} << QStringList{"9", "12", " "};
        // A full refresh that comes after a row request wins, so the 9 asked for row 0 is lost.
        QTest::newRow("one row then a full refresh: the table holds")
            << trois << QList<QList<int>>{{0, 9}, {-1, -1}} << QList<int>{1, 2, 3} << QStringList{"1", "2", "3"};
        // For the same row, the later request wins: 7 and then −1 leaves row 1 blank.
        QTest::newRow("the later request of a row holds")
            << trois << QList<QList<int>>{{1, 7}, {1, -1}} << QList<int>{3, 5, 7} << QStringList{"3", " ", "7"};
        // Rows 5 and −2 are outside the three-row list and change nothing; only −1 means a full
        // refresh.
        QTest::newRow("a row the list does not hold") << trois << QList<QList<int>>{{5, 1}, {-2, 1}}
                                                       << QList<int>{3, 5, 7} << QStringList{"3", "5", "7"};
        // Starting from an empty list, a full refresh builds one row per table entry, names
        // included.
        QTest::newRow("the opening's full refresh of an empty list")
            << Lignes{} << QList<QList<int>>{{-1, -1}} << QList<int>{-1, 0, 12} << QStringList{" ", "0", "12"};
    }
    void demandes()
    {
        QFETCH(Lignes, avant);
        QFETCH(QList<QList<int>>, demandes);
        QFETCH(QList<int>, table);
        QFETCH(QStringList, comptes);
        DemandesCpteMess d;
        for (const QList<int> &x : demandes)
            d.Demander(x[0], x[1]);
        QList<DemandesCpteMess::Compte> t;
        for (int i = 0; i < table.size(); ++i)
            t.append({QStringLiteral("ABC").mid(i, 1), table[i]});
        const Lignes apres = d.Appliquer(avant, t);
        QStringList cellules;
        for (int i = 0; i < apres.size(); ++i) {
            cellules << apres[i].Compte;
            // The names are checked against the table's names, which also covers rows built from
            // an empty list.
            QCOMPARE(apres[i].Nom, QStringLiteral("ABC").mid(i, 1)); // the names stay
        }
        QCOMPARE(cellules, comptes);
        // Applying the requests empties the queue, so none carry over to the next tick.
        QVERIFY(d.Vide());
    }

    // App.AffCpteMess: what opens, closes and is asked, from what is open.
    void affCpteMess_data()
    {
        QTest::addColumn<int>("ouverte");
        QTest::addColumn<bool>("globale");
        QTest::addColumn<bool>("fenGlobale");
        QTest::addColumn<bool>("afficher");
        QTest::addColumn<bool>("rafraichir");
        QTest::addColumn<bool>("refuser");
        QTest::addColumn<QStringList>("journal");
        QTest::addColumn<int>("apres");

        // With nothing open and the window hidden, nothing is called on the windows; only the
        // recorded kind changes to fenGlobale.
        QTest::newRow("none open, hide: only the kind")
            << -1 << true << false << false << true << false << QStringList{} << -1;
        // globale names the kind last recorded and fenGlobale the kind wanted. The window that
        // opens is the wanted one, 0 here, and no separate request is sent.
        QTest::newRow("none open, show: the wanted kind opens (its opening refreshes)")
            << -1 << true << false << true << true << false << QStringList{"ouvrir 0"} << 0;
        QTest::newRow("open, same kind, show, refresh: one full refresh")
            << 0 << false << false << true << true << false << QStringList{"demande 0 -1 -1"} << 0;
        QTest::newRow("open, same kind, show, no refresh: nothing")
            << 0 << false << false << true << false << false << QStringList{} << 0;
        // Hiding closes the kind that is open, the one named by globale.
        QTest::newRow("open, same kind, hide: it closes")
            << 1 << true << true << false << false << false << QStringList{"fermer 1"} << -1;
        QTest::newRow("open, other kind, show: the old closes, the new opens")
            << 0 << false << true << true << true << false << QStringList{"fermer 0", "ouvrir 1"} << 1;
        // Hiding when the wanted kind differs still closes the old kind named by globale, 1, and
        // opens nothing.
        QTest::newRow("open, other kind, hide: the old closes")
            << 1 << true << false << false << false << false << QStringList{"fermer 1"} << -1;
        // The refused close is still logged, and the floating window stays open.
        QTest::newRow("a refused close: the window stays")
            << 0 << false << false << false << false << true << QStringList{"fermer 0"} << 0;
    }
    void affCpteMess()
    {
        QFETCH(int, ouverte);
        QFETCH(bool, globale);
        QFETCH(bool, fenGlobale);
        QFETCH(bool, afficher);
        QFETCH(bool, rafraichir);
        QFETCH(bool, refuser);
        QFETCH(QStringList, journal);
        QFETCH(int, apres);
        FenetresFaux f;
        f.ouverte = ouverte;
        f.refuser = refuser;
        AffCpteMess(f, globale, fenGlobale, afficher, rafraichir);
        QCOMPARE(f.journal, journal);
        QCOMPARE(f.ouverte, apres);
        // Every row ends with globale equal to fenGlobale, so AffCpteMess writes the wanted kind
        // back through globale.
        QCOMPARE(globale, fenGlobale);
    }

    void refreshCpteMess_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<bool>("liste");
        QTest::addColumn<QStringList>("journal");
        // In list mode, the value is a row number. It becomes a request for that row with count −1
        // on the global window.
        QTest::newRow("list mode: a row") << 3 << true << QStringList{"demande 1 3 -1"};
        // Outside list mode, the value is a flash request: 2 starts, which reaches FlashDemande,
        // and 1 stops, which does nothing while the shared flash state is idle.
        QTest::newRow("alert start") << 2 << false << QStringList{"flash 1"};
        QTest::newRow("alert stop while idle") << 1 << false << QStringList{};
        // Any other value reports an error through MessageInterne and asks nothing of the windows.
        QTest::newRow("alert 0") << 0 << false
                                 << QStringList{"Error ! Please contact the authors, RefreshCpteMess\nWrong "
                                                "LigneOuBounc = 0"};
        QTest::newRow("alert -1") << -1 << false
                                  << QStringList{"Error ! Please contact the authors, RefreshCpteMess\nWrong "
                                                 "LigneOuBounc = -1"};
    }
    void refreshCpteMess()
    {
        QFETCH(int, ligne);
        QFETCH(bool, liste);
        QFETCH(QStringList, journal);
        FenetresFaux f;
        // The global window is the one marked open, matching the true passed for globale below.
        f.ouverte = 1;
        // The fourth argument is −1 in every row.
        RefreshCpteMess(f, true, qint16(ligne), -1, liste);
        QCOMPARE(f.journal, journal);
    }
};

// The tested rules need no widgets, so no QApplication is created. The .moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_APPLESS_MAIN(TstReglesPanneaux)
#include "tst_reglespanneaux.moc"
