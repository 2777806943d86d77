// The scroll bar that paints only what changes: it looks like a plain
// scroll bar, and what the screen shows after any run of changes is what a
// whole painting shows.

#include "ui/main/BarreDefilement.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

// What the window holding `w` shows on the screen now (the offscreen
// platform gives the window's backing store, as last painted).
QImage Ecran(QWidget *w)
{
    return w->screen()->grabWindow(w->window()->winId()).toImage();
}

void Laisser()
{
    // The queued look at the bar, then the window's painting.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TstBarreDefilement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commeUneBarreOrdinaire_data()
    {
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pas");
        QTest::addColumn<int>("valeur");
        QTest::newRow("no range") << 204 << 0 << 10 << 0;
        QTest::newRow("at the top") << 204 << 300 << 200 << 0;
        QTest::newRow("in the middle") << 204 << 300 << 200 << 150;
        QTest::newRow("at the end") << 204 << 300 << 200 << 300;
        QTest::newRow("smallest thumb, at the end") << 213 << 5000 << 11 << 5000;
        QTest::newRow("short bar") << 40 << 10 << 5 << 3;
        QTest::newRow("tall bar, more than one band") << 700 << 90 << 30 << 45;
    }

    void commeUneBarreOrdinaire()
    {
        QFETCH(int, hauteur);
        QFETCH(int, maximum);
        QFETCH(int, pas);
        QFETCH(int, valeur);
        QScrollBar ordinaire(Qt::Vertical);
        BarreDefilement barre(Qt::Vertical);
        for (QScrollBar *b : {&ordinaire, static_cast<QScrollBar *>(&barre)}) {
            b->resize(14, hauteur);
            b->setRange(0, maximum);
            b->setPageStep(pas);
            b->setValue(valeur);
        }
        QCOMPARE(barre.grab().toImage(), ordinaire.grab().toImage());
    }

    void ecranCommeUnePeintureEntiere()
    {
        QWidget fenetre;
        fenetre.resize(60, 240);
        auto *barre = new BarreDefilement(Qt::Vertical, &fenetre);
        barre->setGeometry(10, 10, 14, 213);
        barre->setPageStep(100);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        Laisser();

        auto verifier = [&] {
            Laisser();
            const QImage vu = Ecran(&fenetre);
            fenetre.repaint();
            QCOMPARE(vu, Ecran(&fenetre));
        };
        // A text replaced by another: the range passes through 0 first.
        for (int maximum : {0, 120, 0, 300, 300, 40, 0, 0, 900}) {
            barre->setRange(0, maximum);
            barre->setValue(0);
            verifier();
        }
        // A list growing row by row, kept at its end.
        for (int n = 1; n < 60; ++n) {
            barre->setRange(0, n * 10);
            barre->setValue(n * 10);
            verifier();
        }
        // Changes that end where they began paint nothing, and leave the
        // screen right.
        barre->setRange(0, 50);
        barre->setRange(0, 590);
        barre->setValue(590);
        verifier();
        // A picture taken of the bar between a change and the window's
        // painting does not count as what the screen shows.
        barre->setRange(0, 20);
        barre->setValue(0);
        barre->grab();
        verifier();
        // Another orientation is painted as usual.
        auto *horizontale = new BarreDefilement(Qt::Horizontal, &fenetre);
        horizontale->setGeometry(0, 226, 60, 14);
        horizontale->show();
        for (int maximum : {10, 0, 80}) {
            horizontale->setRange(0, maximum);
            verifier();
        }
    }
};

QTEST_MAIN(TstBarreDefilement)
#include "tst_barredefilement.moc"
