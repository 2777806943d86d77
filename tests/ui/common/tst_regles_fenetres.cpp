// The widget-free rules every window leans on: anchored geometry, column
// widths and the close guards' decisions.
#include "ui/common/GardeFermeture.h"
#include "ui/common/GeomAncree.h"
#include "ui/common/LargeursColonnes.h"

#include <QTest>

// Registering these types lets QTest::addColumn and QFETCH carry them through the data rows.
// Without the declaration, the typed columns below would not compile.
Q_DECLARE_METATYPE(Bornes)
Q_DECLARE_METATYPE(GenreGarde)
Q_DECLARE_METATYPE(OrigineFermeture)

class TstReglesFenetres : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every row starts from the bounds {100, 50, 200, 80}, read as left, top, width, height. A
    // lock letter decides which edges follow the window when it changes size by dW and dH.
    void verrous_data()
    {
        QTest::addColumn<QString>("verrous");
        QTest::addColumn<int>("dW");
        QTest::addColumn<int>("dH");
        QTest::addColumn<Bornes>("attendu");
        // From {100, 50, 200, 80}.
        QTest::newRow("LTRB stretches both ways") << "LTRB" << -300 << -360 << Bornes{100, 50, -100, -280};
        QTest::newRow("LT stays") << "LT" << 120 << 40 << Bornes{100, 50, 200, 80};
        // Without L or T, the control moves instead of stretching: left 100 - 300 = -200 and top
        // 50 - 360 = -310. The size of 200 by 80 stays.
        QTest::newRow("RB moves") << "RB" << -300 << -360 << Bornes{-200, -310, 200, 80};
        QTest::newRow("TR moves right, stays at top") << "TR" << 50 << 70 << Bornes{150, 50, 200, 80};
        QTest::newRow("LTB stretches down") << "LTB" << 50 << 70 << Bornes{100, 50, 200, 150};
        // Without T, the top follows the height change (50 - 20 = 30), while L with R stretches
        // the width to 200 + 30 = 230.
        QTest::newRow("LRB stretches across, moves down") << "LRB" << 30 << -20 << Bornes{100, 30, 230, 80};
        // An empty lock text gives no locks, so no change of size moves anything.
        QTest::newRow("no lock stays") << "" << 30 << 20 << Bornes{100, 50, 200, 80};
        QTest::newRow("no change") << "LTRB" << 0 << 0 << Bornes{100, 50, 200, 80};
    }
    void verrous()
    {
        QFETCH(QString, verrous);
        QFETCH(int, dW);
        QFETCH(int, dH);
        QFETCH(Bornes, attendu);
        // Parsing and writing back must agree, so every row writes its letters in the order L, T,
        // R, B.
        const Verrous v = VerrousDeTexte(verrous);
        QCOMPARE(TexteVerrous(v), verrous);
        const Bornes depart{100, 50, 200, 80};
        // The forward move and the reverse move with -dW and -dH must cancel exactly. That only
        // works because the LTRB row's negative sizes are stored rather than clamped.
        const Bornes b = DeplacerSelonVerrous(depart, v, dW, dH);
        QCOMPARE(b, attendu);
        // Growing back gives the exact bounds again, even through negative sizes.
        QCOMPARE(DeplacerSelonVerrous(b, v, -dW, -dH), depart);
        // Whatever the stored width or height, Rect() must never report a negative size. This
        // matters for the -100 by -280 case.
        QVERIFY(b.Rect().width() >= 0 && b.Rect().height() >= 0);
    }

    // An entry is either a fixed width in pixels or a share written "*" or "n*". Shares split
    // whatever the fixed widths leave of dispo.
    void largeurs_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("dispo");
        QTest::addColumn<QList<int>>("attendu");
        // The fixed widths add up to 310, leaving 446 for 1 + 2 + 2 = 5 shares of 89.2 each. The
        // expected 89, 179 and 178 match rounding the running total (89.2, 267.6, 446), so the
        // shares fill 446 exactly.
        QTest::newRow("the message list")
            << "20,30,30,*,2*,2*,120,70,40,0,0,0,0" << 756
            << QList<int>{20, 30, 30, 89, 179, 178, 120, 70, 40, 0, 0, 0, 0};
        // Each share is 33.33. Running totals 33.3, 66.7 and 100 round to 33, 67 and 100, giving
        // 33, 34 and 33.
        QTest::newRow("shares fill exactly") << "*,*,*" << 100 << QList<int>{33, 34, 33};
        QTest::newRow("fixed only") << "10,20" << 500 << QList<int>{10, 20};
        // Fixed widths are kept even when they exceed dispo. The shares then get 0, not a negative
        // width.
        QTest::newRow("no room left for shares") << "300,*,2*" << 200 << QList<int>{300, 0, 0};
        QTest::newRow("blanks around entries") << " 20 , * " << 120 << QList<int>{20, 100};
        // The shares weigh 1.5 and 1, so 100 splits as 60 and 40.
        QTest::newRow("decimal shares") << "1.5*,*" << 100 << QList<int>{60, 40};
    }
    void largeurs()
    {
        QFETCH(QString, texte);
        QFETCH(int, dispo);
        QFETCH(QList<int>, attendu);
        const auto l = LireLargeurs(texte);
        QVERIFY(l.has_value());
        QCOMPARE(CalculerLargeurs(*l, dispo), attendu);
        // Written back, the list must match the input with its blanks removed, so a share such as
        // "1.5*" keeps its own spelling.
        QCOMPARE(TexteLargeurs(*l), QString(texte).remove(QLatin1Char(' ')));
    }

    // Each of these texts must make LireLargeurs return no value at all, rather than a partial
    // list.
    void largeursRefusees_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("empty") << "";
        QTest::newRow("empty entry") << "20,,30";
        QTest::newRow("not a number") << "20,abc";
        QTest::newRow("negative") << "20,-5";
        QTest::newRow("negative share") << "-2*";
    }
    void largeursRefusees()
    {
        QFETCH(QString, texte);
        QVERIFY(!LireLargeurs(texte).has_value());
    }

    // The flag letters set fields of EtatGarde. The expected letters must be written in the order
    // E, A, B, Q, H, S, because that is the order in which garde() builds its result.
    void garde_data()
    {
        QTest::addColumn<GenreGarde>("genre");
        QTest::addColumn<OrigineFermeture>("origine");
        QTest::addColumn<bool>("caseFermeture");
        QTest::addColumn<QString>("flags"); // letters: M modal mark, D DrapMenu, R run, Q DrapOkQuit, S ResetSocket, K keep running, T quit timer's close
        QTest::addColumn<QString>("attendu"); // A accept, B beep, Q arm quit, H hide, S quit sequence, E internal error; "-" refuse silently

        using G = GenreGarde;
        using O = OrigineFermeture;
        // Modal windows: up, every close refused with a beep; let go, accepted.
        QTest::newRow("modal up, own close") << G::Modale << O::Propre << false << "MD" << "B";
        // While the modal mark is up, the origin and the other flags make no difference: the close
        // is refused with a beep.
        QTest::newRow("modal up, window manager") << G::Modale << O::Exterieure << false << "M" << "B";
        QTest::newRow("modal up, app quit") << G::Modale << O::QuitApp << false << "MQ" << "B";
        QTest::newRow("modal let go") << G::Modale << O::Propre << false << "" << "A";
        // History and count windows.
        QTest::newRow("log, interface free") << G::Journal << O::Exterieure << true << "D" << "A";
        QTest::newRow("log, during a run") << G::Journal << O::Exterieure << true << "R" << "A";
        QTest::newRow("log, interface held") << G::Journal << O::Exterieure << true << "" << "B";
        QTest::newRow("log, quit not confirmed") << G::Journal << O::QuitApp << true << "D" << "Q";
        QTest::newRow("log, quit confirmed") << G::Journal << O::QuitApp << true << "Q" << "A";
        QTest::newRow("count, interface held") << G::CompteMess << O::Propre << true << "" << "B";
        QTest::newRow("count, quit confirmed, held") << G::CompteMess << O::Propre << true << "Q" << "A";
        // Details panel and session window: no close box.
        QTest::newRow("details, Alt+F4") << G::Details << O::Exterieure << false << "D" << "B";
        // A window without a close box that the program closes outside a quit gets both an
        // internal error and an armed quit.
        QTest::newRow("details, own close outside a quit") << G::Details << O::Propre << false << "D" << "EQ";
        QTest::newRow("details, quit not confirmed") << G::Details << O::QuitApp << false << "D" << "Q";
        QTest::newRow("details, quit confirmed") << G::Details << O::QuitApp << false << "Q" << "A";
        // A socket window being renewed is accepted whatever the origin, even during a quit.
        QTest::newRow("socket, renewed") << G::Socket << O::Propre << false << "S" << "A";
        QTest::newRow("socket, renewed during a quit") << G::Socket << O::QuitApp << false << "S" << "A";
        QTest::newRow("socket, Alt+F4") << G::Socket << O::Exterieure << false << "D" << "B";
        QTest::newRow("socket, own close outside a quit") << G::Socket << O::Propre << false << "D" << "EQ";
        // The main window.
        QTest::newRow("main, app quit not confirmed") << G::Principale << O::QuitApp << true << "D" << "Q";
        // K keeps the program running, so closing the main window hides it instead of starting the
        // quit sequence.
        QTest::newRow("main, keep running") << G::Principale << O::Exterieure << true << "DK" << "H";
        // Adding T, a close from the quit timer, turns the same state into the quit sequence.
        QTest::newRow("main, keep running, quit timer") << G::Principale << O::Propre << true << "DKT" << "S";
        QTest::newRow("main, interface held") << G::Principale << O::Exterieure << true << "" << "B";
        // The quit timer alone does not get past a held interface: the close beeps.
        QTest::newRow("main, quit timer, held") << G::Principale << O::Propre << true << "T" << "B";
        QTest::newRow("main, free") << G::Principale << O::Exterieure << true << "D" << "S";
        QTest::newRow("main, quit confirmed, app quit") << G::Principale << O::QuitApp << true << "Q" << "A";
        // A confirmed quit while the application is not quitting is still accepted, but it is
        // reported as an internal error.
        QTest::newRow("main, quit confirmed, not quitting") << G::Principale << O::Propre << true << "Q" << "EA";
    }
    // The check runs DecisionGarde on the state alone, with no window involved.
    void garde()
    {
        QFETCH(GenreGarde, genre);
        QFETCH(OrigineFermeture, origine);
        QFETCH(bool, caseFermeture);
        QFETCH(QString, flags);
        QFETCH(QString, attendu);

        EtatGarde e;
        e.Origine = origine;
        e.CaseFermeture = caseFermeture;
        e.DrapMovableModal = flags.contains(QLatin1Char('M'));
        e.DrapMenu = flags.contains(QLatin1Char('D'));
        e.RunEnCours = flags.contains(QLatin1Char('R'));
        e.DrapOkQuit = flags.contains(QLatin1Char('Q'));
        e.ResetSocket = flags.contains(QLatin1Char('S'));
        e.PasQuitQdClose = flags.contains(QLatin1Char('K'));
        e.DrapTimerFVM = flags.contains(QLatin1Char('T'));
        const DecisionFermeture d = DecisionGarde(genre, e);

        QString obtenu;
        // Any non-empty internal error text counts as the E outcome.
        if (d.ErreurInterne.size())
            obtenu += QLatin1Char('E');
        if (d.Accepter)
            obtenu += QLatin1Char('A');
        if (d.Bip)
            obtenu += QLatin1Char('B');
        if (d.ArmerQuit)
            obtenu += QLatin1Char('Q');
        if (d.Masquer)
            obtenu += QLatin1Char('H');
        if (d.SequenceQuit)
            obtenu += QLatin1Char('S');
        QCOMPARE(obtenu, attendu);
    }

    // The internal error texts for the details and socket windows come from their own close
    // outside a quit. The main window's text needs DrapOkQuit with a close that is not an
    // application quit.
    void messagesInternes()
    {
        EtatGarde e;
        e.Origine = OrigineFermeture::Propre;
        e.CaseFermeture = false;
        QCOMPARE(DecisionGarde(GenreGarde::Details, e).ErreurInterne,
                 QStringLiteral("Error ! Please contact the authors.\nWinDetails.Close : appQuitting should be True !"));
        QCOMPARE(DecisionGarde(GenreGarde::Socket, e).ErreurInterne,
                 QStringLiteral("Error ! Please contact the authors.\nWinSocket.Close : appQuitting should be True !"));
        e.DrapOkQuit = true;
        QCOMPARE(DecisionGarde(GenreGarde::Principale, e).ErreurInterne,
                 QStringLiteral("Error ! Please contact the authors.\nThe application should be quitting!"));
    }
};

// These rules need no widgets, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TstReglesFenetres)
#include "tst_regles_fenetres.moc"
