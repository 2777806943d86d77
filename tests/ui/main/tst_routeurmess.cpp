// The input table of the message list: every key, click and button, with
// Shift, Ctrl and Alt, a busy interface, an empty list and 0, 1 or 2 selected
// rows, gives its command and rows, a message to show, or a beep.
#include "ui/main/RouteurMess.h"

#include <QTest>

using namespace RouteurMess;

// Registering these types lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(RouteurMess::Entree)
Q_DECLARE_METATYPE(RouteurMess::Decision)
Q_DECLARE_METATYPE(RouteurMess::Contexte)

namespace {

// Negative portee values stand for a scope. Toutes means every listed row, and Choisies means the
// selected rows. A double click or the dot gives a row number instead.
constexpr int Toutes = -1;
constexpr int Choisies = -2;

// Builds a command decision; every other field keeps its default. The equality check in table
// compares those defaults too.
Decision cmd(const char *c, int portee)
{
    Decision d;
    d.geste = Geste::Commande;
    d.commande = QString::fromLatin1(c);
    d.portee = portee;
    return d;
}

// source is what Alt asks for, and alternatif is what Ctrl or a contextual click asks for.
Decision montrer(int ligne, bool source = false, bool alternatif = false)
{
    Decision d;
    d.geste = Geste::Montrer;
    d.ligne = ligne;
    d.source = source;
    d.alternatif = alternatif;
    return d;
}

Decision geste(Geste g)
{
    Decision d;
    d.geste = g;
    return d;
}

// Decisions that carry only a geste, shared by many rows below.
const Decision Bip = geste(Geste::Bip);
const Decision Rien = geste(Geste::Rien);
const Decision PointEtBip = geste(Geste::PointEtBip);

// Three listed messages, the given rows selected; Shift, Ctrl, Alt as named.
Contexte ctx(QList<int> choisies, const QString &mods = QString(), int nb = 3, bool libre = true)
{
    // The modifier letters may come in any order: "CS" sets ctrl and shift. nb defaults to 3
    // listed messages, and libre false stands for a busy interface.
    Contexte c;
    c.libre = libre;
    c.nbTousMess = nb;
    c.choisies = std::move(choisies);
    c.shift = mods.contains(u'S');
    c.ctrl = mods.contains(u'C');
    c.alt = mods.contains(u'A');
    return c;
}

// Prints every field the equality check compares, so a failure shows the two decisions side by
// side.
QString decrire(const Decision &d)
{
    return QStringLiteral("geste %1 commande '%2' portee %3 ligne %4 source %5 alternatif %6")
        .arg(int(d.geste))
        .arg(d.commande)
        .arg(d.portee)
        .arg(d.ligne)
        .arg(d.source)
        .arg(d.alternatif);
}

} // namespace

class TstRouteurMess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void table_data()
    {
        QTest::addColumn<Entree>("entree");
        QTest::addColumn<Contexte>("contexte");
        QTest::addColumn<Decision>("attendu");

        // The seven state keys of the list.
        const QList<std::pair<Entree, const char *>> touches{
            {Entree::Espace, "inco"},      {Entree::FlecheGauche, "connu"}, {Entree::FlecheDroite, "spam"},
            {Entree::Retour, "spam"},      {Entree::Supprimer, "spam"},     {Entree::ToucheV, "vrif"},
            {Entree::ToucheB, "insp"}};
        // Each key gets eleven rows. Shift widens the scope to all, and Alt is ignored. Ctrl gives
        // Rien, even with Shift. An empty list gives Rien, but a busy interface gives Bip, even
        // when the list is empty.
        for (const auto &[e, c] : touches) {
            // The enum's number goes into the row name because three keys share the command "spam"
            // and would otherwise get the same row names.
            const QByteArray n = QByteArray("key ") + c + " " + QByteArray::number(int(e));
            QTest::newRow(n + " one selected") << e << ctx({1}) << cmd(c, Choisies);
            QTest::newRow(n + " two selected") << e << ctx({0, 2}) << cmd(c, Choisies);
            QTest::newRow(n + " none selected") << e << ctx({}) << cmd(c, Choisies);
            QTest::newRow(n + " Shift: all") << e << ctx({1}, "S") << cmd(c, Toutes);
            QTest::newRow(n + " Shift none selected: all") << e << ctx({}, "S") << cmd(c, Toutes);
            QTest::newRow(n + " Alt changes nothing") << e << ctx({1}, "A") << cmd(c, Choisies);
            QTest::newRow(n + " Ctrl: left to the list") << e << ctx({1}, "C") << Rien;
            QTest::newRow(n + " Ctrl Shift") << e << ctx({1}, "CS") << Rien;
            QTest::newRow(n + " empty list") << e << ctx({}, QString(), 0) << Rien;
            QTest::newRow(n + " busy") << e << ctx({1}, QString(), 3, false) << Bip;
            QTest::newRow(n + " busy, empty list") << e << ctx({}, QString(), 0, false) << Bip;
        }

        // Up and down show a row, as App.SelLignListe names it.
        QTest::newRow("up from row 1") << Entree::FlecheHaut << ctx({1}) << montrer(0);
        QTest::newRow("down from row 1") << Entree::FlecheBas << ctx({1}) << montrer(2);
        QTest::newRow("up on the first row") << Entree::FlecheHaut << ctx({0}) << montrer(0);
        QTest::newRow("down on the last row") << Entree::FlecheBas << ctx({2}) << montrer(2);
        QTest::newRow("up, two selected: the top one") << Entree::FlecheHaut << ctx({0, 2}) << montrer(0);
        QTest::newRow("down, two selected: the bottom one") << Entree::FlecheBas << ctx({0, 2}) << montrer(2);
        QTest::newRow("up, none selected: row 0") << Entree::FlecheHaut << ctx({}) << montrer(0);
        QTest::newRow("down, none selected: row 0") << Entree::FlecheBas << ctx({}) << montrer(0);
        // From row 0, Alt shows row 1's source, and Shift is ignored. Ctrl leaves the key to the
        // list.
        QTest::newRow("down with Alt: the source") << Entree::FlecheBas << ctx({0}, "A") << montrer(1, true);
        QTest::newRow("down with Shift") << Entree::FlecheBas << ctx({0}, "S") << montrer(1);
        QTest::newRow("down with Ctrl") << Entree::FlecheBas << ctx({0}, "C") << Rien;
        QTest::newRow("down, empty list") << Entree::FlecheBas << ctx({}, QString(), 0) << Rien;
        QTest::newRow("up, busy") << Entree::FlecheHaut << ctx({1}, QString(), 3, false) << Bip;

        QTest::newRow("other key") << Entree::AutreTouche << ctx({1}) << Rien;
        QTest::newRow("other key with Shift") << Entree::AutreTouche << ctx({1}, "S") << Rien;
        QTest::newRow("other key, busy") << Entree::AutreTouche << ctx({1}, QString(), 3, false) << Bip;

        // A click shows the clicked row; Alt the source, Ctrl the other form.
        auto clic = [](Contexte c, int ligne, bool contextuel = false) {
            c.ligne = ligne;
            c.contextuel = contextuel;
            return c;
        };
        QTest::newRow("click") << Entree::Clic << clic(ctx({}), 2) << montrer(2);
        QTest::newRow("click Alt") << Entree::Clic << clic(ctx({}, "A"), 2) << montrer(2, true);
        QTest::newRow("click Ctrl") << Entree::Clic << clic(ctx({}, "C"), 2) << montrer(2, false, true);
        QTest::newRow("click Alt Ctrl") << Entree::Clic << clic(ctx({}, "AC"), 1) << montrer(1, true, true);
        QTest::newRow("contextual click") << Entree::Clic << clic(ctx({}), 1, true) << montrer(1, false, true);
        QTest::newRow("click Shift") << Entree::Clic << clic(ctx({0}, "S"), 2) << montrer(2);
        QTest::newRow("click, busy") << Entree::Clic << clic(ctx({}, QString(), 3, false), 2) << Bip;

        // A double click toggles the one selected row.
        QTest::newRow("double click, one selected") << Entree::DoubleClic << ctx({2}) << cmd("inco", 2);
        QTest::newRow("double click with Shift") << Entree::DoubleClic << ctx({2}, "S") << cmd("inco", 2);
        QTest::newRow("double click, none selected") << Entree::DoubleClic << ctx({}) << Bip;
        QTest::newRow("double click, two selected") << Entree::DoubleClic << ctx({0, 1}) << Bip;
        QTest::newRow("double click, busy") << Entree::DoubleClic << ctx({2}, QString(), 3, false) << Bip;

        // The four state buttons under the text.
        const QList<std::pair<Entree, const char *>> boutons{{Entree::BoutonFd, "spam"},
                                                              {Entree::BoutonFg, "connu"},
                                                              {Entree::BoutonV, "vrif"},
                                                              {Entree::BoutonB, "insp"}};
        // Unlike the keys, these buttons give Bip with nothing selected. Shift acts on all rows,
        // except on an empty list, where it gives Bip. Ctrl and Alt are ignored.
        for (const auto &[e, c] : boutons) {
            const QByteArray n = QByteArray("button ") + c;
            QTest::newRow(n + " one selected") << e << ctx({1}) << cmd(c, Choisies);
            QTest::newRow(n + " two selected") << e << ctx({0, 2}) << cmd(c, Choisies);
            QTest::newRow(n + " none selected") << e << ctx({}) << Bip;
            QTest::newRow(n + " Shift") << e << ctx({}, "S") << cmd(c, Toutes);
            QTest::newRow(n + " Shift, empty list") << e << ctx({}, "S", 0) << Bip;
            QTest::newRow(n + " Ctrl Alt change nothing") << e << ctx({1}, "CA") << cmd(c, Choisies);
            QTest::newRow(n + " busy") << e << ctx({1}, QString(), 3, false) << Bip;
        }

        // The invisible button over the dot.
        QTest::newRow("dot, one selected") << Entree::BoutonEsp << ctx({1}) << cmd("inco", 1);
        QTest::newRow("dot, two selected") << Entree::BoutonEsp << ctx({0, 1}) << PointEtBip;
        QTest::newRow("dot, none selected") << Entree::BoutonEsp << ctx({}) << PointEtBip;
        QTest::newRow("dot Shift") << Entree::BoutonEsp << ctx({0, 1}, "S") << cmd("inco", Toutes);
        QTest::newRow("dot Shift, empty list") << Entree::BoutonEsp << ctx({}, "S", 0) << PointEtBip;
        QTest::newRow("dot, busy") << Entree::BoutonEsp << ctx({1}, QString(), 3, false) << PointEtBip;

        // The buttons of the "Filtres" page act on every row.
        const QList<std::pair<Entree, const char *>> filtres{{Entree::TtBloquer, "spam"},
                                                              {Entree::TtPasser, "connu"},
                                                              {Entree::VerifListe, "vrif"},
                                                              {Entree::BloquerInc, "insp"}};
        // These buttons act on all rows whatever the selection or Shift, and give Bip only when
        // the interface is busy.
        for (const auto &[e, c] : filtres) {
            const QByteArray n = QByteArray("filters ") + c;
            QTest::newRow(n) << e << ctx({1}) << cmd(c, Toutes);
            QTest::newRow(n + " none selected, Shift") << e << ctx({}, "S") << cmd(c, Toutes);
            QTest::newRow(n + " busy") << e << ctx({1}, QString(), 3, false) << Bip;
        }
    }

    void table()
    {
        QFETCH(Entree, entree);
        QFETCH(Contexte, contexte);
        QFETCH(Decision, attendu);
        // Router is called with the row's input and context alone, so each row tests one decision
        // on its own.
        const Decision d = Router(entree, contexte);
        QVERIFY2(d == attendu, qPrintable(decrire(d) + QStringLiteral(" / expected ") + decrire(attendu)));
    }

    // Letters are matched by their text as well as by key code. A lowercase "v" under Key_unknown
    // still gives ToucheV. Return and Escape fall to AutreTouche.
    void touches_data()
    {
        QTest::addColumn<int>("cle");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<Entree>("entree");
        QTest::newRow("space") << int(Qt::Key_Space) << " " << Entree::Espace;
        QTest::newRow("left") << int(Qt::Key_Left) << "" << Entree::FlecheGauche;
        QTest::newRow("right") << int(Qt::Key_Right) << "" << Entree::FlecheDroite;
        QTest::newRow("up") << int(Qt::Key_Up) << "" << Entree::FlecheHaut;
        QTest::newRow("down") << int(Qt::Key_Down) << "" << Entree::FlecheBas;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << Entree::Retour;
        QTest::newRow("delete") << int(Qt::Key_Delete) << "" << Entree::Supprimer;
        QTest::newRow("V") << int(Qt::Key_V) << "V" << Entree::ToucheV;
        QTest::newRow("v") << int(Qt::Key_V) << "v" << Entree::ToucheV;
        QTest::newRow("b") << int(Qt::Key_B) << "b" << Entree::ToucheB;
        QTest::newRow("v of another layout") << int(Qt::Key_unknown) << "v" << Entree::ToucheV;
        QTest::newRow("x") << int(Qt::Key_X) << "x" << Entree::AutreTouche;
        QTest::newRow("return") << int(Qt::Key_Return) << "\r" << Entree::AutreTouche;
        QTest::newRow("escape") << int(Qt::Key_Escape) << "" << Entree::AutreTouche;
    }

    void touches()
    {
        QFETCH(int, cle);
        QFETCH(QString, texte);
        QFETCH(Entree, entree);
        QCOMPARE(DeTouche(cle, texte), entree);
    }
};

QTEST_GUILESS_MAIN(TstRouteurMess)
#include "tst_routeurmess.moc"
