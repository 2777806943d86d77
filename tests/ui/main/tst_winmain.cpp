/*
 * Checks the main window as built and as it behaves: member geometry against expected snapshot
 * files, the list's column widths, resizing, separator limits and dragging, and text-size changes
 * that keep the scroll place. It also covers selection kept in step between the view and
 * LignesMess, popups emptied on close, the filters notice and help tags. The pure rules in
 * ReglesWinMain are checked through data rows next to the live window that uses them. Tests that
 * measure real sizes or scroll ranges show the window first and wait for it to be exposed.
 */
#include "classify/LignesMess.h"
#include "core/AppState.h"
#include "core/Ressources.h"
#include "support/TestEnv.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/SnapshotControles.h"
#include "ui/main/ReglesWinMain.h"
#include "ui/main/VuesListes.h"
#include "ui/common/LabBlockUI.h"
#include "ui/main/WinMain.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

QString fichierAttendu(const QString &nom)
{
    // Expected files are read from the source tree, under tests/ui/main/data.
    return testsupport::SourceDir() + QStringLiteral("/tests/ui/main/data/") + nom;
}

// Compares a snapshot with an expected file line by line, naming the first
// member that differs.
void comparer(const QStringList &obtenu, const QString &fichier)
{
    bool ok = false;
    const QStringList attendu = snapshot::Lire(fichierAttendu(fichier), &ok);
    QVERIFY2(ok, qPrintable(fichier));
    // The shared prefix is compared first, so the first differing line is reported with its text.
    // The size check afterwards catches extra or missing lines.
    for (int i = 0; i < qMin(obtenu.size(), attendu.size()); ++i)
        QCOMPARE(obtenu.at(i), attendu.at(i));
    QCOMPARE(obtenu.size(), attendu.size());
}

void redimensionnerContenu(WinMain &win, QSize contenu)
{
    // Adds the frame around the central widget to the wanted content size. For example, a 820×700
    // window with an 800×660 central widget, asked for 500×300, becomes 520×340.
    win.resize(win.size() - win.centralWidget()->size() + contenu);
}

} // namespace

class TstWinMain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
    }

    void construitCommeDessine()
    {
        WinMain win;
        QVERIFY(!win.isVisible());
        QCOMPARE(win.windowTitle(), QStringLiteral("Sordane"));
        // The members' layout size starts at 800×660, while the central widget's minimum is
        // 500×300, the size the redimensionne test shrinks to.
        QCOMPARE(win.Membres().Taille(), QSize(800, 660));
        QCOMPARE(win.centralWidget()->minimumSize(), QSize(500, 300));
        comparer(snapshot::Prendre(win.Membres()), QStringLiteral("winmain_800x660.txt"));

        // Every member is found under its name.
        for (int i = 0; i < win.Membres().Nombre(); ++i) {
            const MembreFenetre &m = win.Membres().At(i);
            QCOMPARE(win.findChild<QObject *>(m.Nom), m.Objet.data());
        }
        // The overlay label, both elements, never shown.
        QVERIFY(win.LabBlockUI(0) && win.LabBlockUI(1) && !win.LabBlockUI(2));
        QCOMPARE(win.LabBlockUI(0)->geometry(), QRect(0, 0, 16, 16));
        QVERIFY(win.LabBlockUI(0)->isHidden() && win.LabBlockUI(1)->isHidden());
    }

    void colonnesDeLaListe()
    {
        WinMain win;
        VueListeMessages *liste = win.ListBoxMessages();
        QCOMPARE(liste->ColumnCount(), 13);
        // Four forms of width appear: fixed pixels, "*" and "2*" shares of the rest, and 0 for the
        // four hidden columns.
        QCOMPARE(liste->ColumnWidths(), QStringLiteral("20,30,30,*,2*,2*,120,70,40,0,0,0,0"));
        QVERIFY(!liste->horizontalHeader()->isSortIndicatorShown());
        QHeaderView *h = liste->horizontalHeader();
        // -1 marks the three share columns, whose widths are computed and checked below.
        const QList<int> fixes{20, 30, 30, -1, -1, -1, 120, 70, 40};
        for (int c = 0; c < 9; ++c) {
            QVERIFY2(!liste->isColumnHidden(c), qPrintable(QString::number(c)));
            if (fixes.at(c) > 0)
                QCOMPARE(h->sectionSize(c), fixes.at(c));
        }
        for (int c = 9; c < 13; ++c)
            QVERIFY(liste->isColumnHidden(c));
        // The rest of the width goes 1 : 2 : 2 to "Cpte", "De" and "Objet",
        // and the columns fill the list's rows exactly.
        const int cpte = h->sectionSize(3), de = h->sectionSize(4), objet = h->sectionSize(5);
        // Allows one pixel for rounding the single share against the double ones.
        QVERIFY(qAbs(de - 2 * cpte) <= 1);
        QCOMPARE(de, objet);
        // The columns together must equal the list's width less both frames and the vertical
        // scroll bar.
        QCOMPARE(310 + cpte + de + objet,
                 liste->width() - 2 * liste->frameWidth() - liste->verticalScrollBar()->sizeHint().width());
        // A widths text that is no list of widths changes nothing.
        QVERIFY(!liste->SetColumnWidths(QStringLiteral("20,abc")));
        QCOMPARE(liste->ColumnWidths(), QStringLiteral("20,30,30,*,2*,2*,120,70,40,0,0,0,0"));
        // The hidden columns stay hidden whatever width they are given.
        QVERIFY(liste->SetColumnWidths(QStringLiteral("20,30,30,*,2*,2*,120,70,40,50,50,50,50")));
        for (int c = 9; c < 13; ++c)
            QVERIFY(liste->isColumnHidden(c));
    }

    void redimensionne()
    {
        WinMain win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        // QTRY is used because the window system may apply the size only after the event loop
        // runs.
        QTRY_COMPARE(win.centralWidget()->size(), QSize(800, 660));
        QCOMPARE(win.Membres().Taille(), QSize(800, 660));

        redimensionnerContenu(win, QSize(500, 300));
        QTRY_COMPARE(win.Membres().Taille(), QSize(500, 300));
        comparer(snapshot::Prendre(win.Membres()), QStringLiteral("winmain_500x300.txt"));

        // Back to full size: the list keeps the height the splitter left it,
        // the text takes the rest, the Filters page comes back.
        redimensionnerContenu(win, QSize(800, 660));
        QTRY_COMPARE(win.Membres().Taille(), QSize(800, 660));
        QCOMPARE(win.Membres().BornesDe(win.ListBoxMessages()), (Bornes{22, 40, 756, 106}));
        QCOMPARE(win.Membres().BornesDe(win.StaticTextSep()), (Bornes{20, 140, 760, 20}));
        QCOMPARE(win.Membres().BornesDe(win.TxtAreaSource()), (Bornes{22, 157, 756, 435}));
        QCOMPARE(win.TxtAreaSource()->geometry().height(), 435);
        QVERIFY(win.StTextCtrlFiltInv()->isHidden());
        QVERIFY(!win.ListBoxMotsBloquer()->isHidden());
        QVERIFY(!win.CheckBoxAutoPurg()->isHidden());
    }

    void separateurBorne_data()
    {
        QTest::addColumn<int>("voulu");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<int>("attendu");
        // The rows fit an upper limit of 100 and a lower limit of hauteur − 160: 500 at 660 and
        // 140 at 300. At 200 the lower limit (40) falls above 100, and the top limit wins.
        QTest::newRow("within") << 300 << 660 << 300;
        QTest::newRow("too high") << 40 << 660 << 100;
        QTest::newRow("too low") << 600 << 660 << 500;
        QTest::newRow("small window") << 249 << 300 << 140;
        QTest::newRow("limits meet, top wins") << 50 << 200 << 100;
    }
    void separateurBorne()
    {
        QFETCH(int, voulu);
        QFETCH(int, hauteur);
        QFETCH(int, attendu);
        QCOMPARE(ReglesWinMain::SeparBornee(voulu, hauteur), attendu);
    }

    void separateur()
    {
        WinMain win;
        // 300 lies within 100..500 for the 660 content height, so the separator lands exactly
        // there. The text then starts 17 below it, and the buttons and dot 19 below.
        win.SeparFenetres(300);
        QCOMPARE(win.Membres().BornesDe(win.StaticTextSep()).Top, 300);
        QCOMPARE(win.Membres().BornesDe(win.ListBoxMessages()), (Bornes{22, 40, 756, 266}));
        QCOMPARE(win.Membres().BornesDe(win.TxtAreaSource()), (Bornes{22, 317, 756, 275}));
        QCOMPARE(win.Membres().BornesDe(win.BevButtTouchEsp()).Top, 319);
        QCOMPARE(win.Membres().BornesDe(win.CanvPtitRond()).Top, 319);
        // Dragging: the press point stays under the pointer.
        QVERIFY(win.StaticTextSep_MouseDown(5, 8));
        win.StaticTextSep_MouseDrag(5, 8 - 50);
        QCOMPARE(win.Membres().BornesDe(win.StaticTextSep()).Top, 250);
        win.StaticTextSep_MouseDrag(5, -900);
        QCOMPARE(win.Membres().BornesDe(win.StaticTextSep()).Top, 100);
    }

    void positionApresTaille_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("avant");
        QTest::addColumn<int>("apres");
        QTest::addColumn<int>("attendu");
        // Scales the position by apres/avant and rounds: 110×14/11 = 140, and 100×9/11 = 81.8
        // gives 82. A former size of 0 leaves the position as it was, with no division.
        QTest::newRow("larger") << 110 << 11 << 14 << 140;
        QTest::newRow("smaller, rounded") << 100 << 11 << 9 << 82;
        QTest::newRow("top stays top") << 0 << 11 << 19 << 0;
        QTest::newRow("former size unknown") << 120 << 0 << 14 << 120;
    }
    void positionApresTaille()
    {
        QFETCH(int, position);
        QFETCH(int, avant);
        QFETCH(int, apres);
        QFETCH(int, attendu);
        QCOMPARE(ReglesWinMain::PositionApresTaille(position, avant, apres), attendu);
    }

    void tailleDuTexte()
    {
        WinMain win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        QStringList lignes;
        // 400 lines give a scroll range above 2000, enough for the positions used below.
        for (int i = 0; i < 400; ++i)
            lignes << QStringLiteral("ligne %1").arg(i);
        win.TxtAreaSource()->setPlainText(lignes.join(QLatin1Char('\n')));
        QScrollBar *barre = win.TxtAreaSource()->verticalScrollBar();
        QTRY_VERIFY(barre->maximum() > 2000);

        // The message text keeps its place through a size change.
        barre->setValue(1100);
        win.PopupTailleTextEdField()->setCurrentText(QStringLiteral("14"));
        QCOMPARE(Fenetres::TextSize(win.TxtAreaSource()), 14);
        QCOMPARE(Fenetres::TextSize(win.EditFieldBloquer()), 14);
        QCOMPARE(Fenetres::TextSize(win.EditFieldPasser()), 14);
        QTRY_COMPARE(barre->value(), 1400);

        // A text shown in the system's size (0) gets a new size without a
        // division by zero, and still keeps its place.
        Fenetres::SetTextSize(win.TxtAreaSource(), 0);
        const int systeme = Fenetres::TextSizeEffective(win.TxtAreaSource());
        QVERIFY(systeme > 0);
        QTRY_VERIFY(barre->maximum() > 1000);
        barre->setValue(1000);
        win.PopupTailleTextEdField()->setCurrentText(QStringLiteral("19"));
        QCOMPARE(Fenetres::TextSize(win.TxtAreaSource()), 19);
        QTRY_COMPARE(barre->value(), ReglesWinMain::PositionApresTaille(1000, systeme, 19));

        // The lists follow the other menu; the list of messages in the
        // system's size too.
        Fenetres::SetTextSize(win.ListBoxMessages(), 0);
        win.PopupTailleTextListes()->setCurrentText(QStringLiteral("16"));
        QCOMPARE(Fenetres::TextSize(win.ListBoxMessages()), 16);
        QCOMPARE(Fenetres::TextSize(win.ListBoxMotsBloquer()), 16);
        QCOMPARE(Fenetres::TextSize(win.ListBoxMotsPasser()), 16);
    }

    void pasDeRechercheAuClavier()
    {
        WinMain win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        // Rows added to LignesMess appear in the view's model with no further call.
        LignesMess &lignes = win.Liste().Lignes();
        for (const char *de : {"zoe@a.test", "anna@b.test", "zack@c.test"}) {
            const int r = lignes.AddRow();
            lignes.SetCell(r, ColNo, QString::number(r + 1));
            lignes.SetCell(r, ColDe, QString::fromLatin1(de));
        }
        QCOMPARE(win.ListBoxMessages()->model()->rowCount(), 3);
        QCOMPARE(win.ListBoxMessages()->model()->data(win.ListBoxMessages()->model()->index(1, ColDe)).toString(),
                 QStringLiteral("anna@b.test"));

        // The logic's selection shows in the list, and the user's goes back.
        lignes.SetSelected(1, true);
        QVERIFY(win.ListBoxMessages()->selectionModel()->isRowSelected(1, QModelIndex()));
        // Typing Z and then A must not move the selection to a matching row, for example "zoe" or
        // "anna". Row 1 stays the only selected row.
        win.ListBoxMessages()->setFocus();
        QTest::keyClick(win.ListBoxMessages(), Qt::Key_Z);
        QTest::keyClick(win.ListBoxMessages(), Qt::Key_A);
        QVERIFY(win.ListBoxMessages()->selectionModel()->isRowSelected(1, QModelIndex()));
        QVERIFY(!win.ListBoxMessages()->selectionModel()->isRowSelected(0, QModelIndex()));
        QCOMPARE(lignes.FirstSelected(), 1);

        // A selection made in the view goes back to LignesMess, and row 1 is no longer selected
        // there.
        win.ListBoxMessages()->selectRow(2);
        QVERIFY(lignes.Selected(2));
        QVERIFY(!lignes.Selected(1));
    }

    void popupsViderSansChangement()
    {
        WinMain win;
        // The spies prove that emptying the popups on close emits no index change, and the text
        // size stays at 11.
        QSignalSpy edf(win.PopupTailleTextEdField(), &QComboBox::currentIndexChanged);
        QSignalSpy listes(win.PopupTailleTextListes(), &QComboBox::currentIndexChanged);
        Fncts::WAcrashWinClose(&win);
        QCOMPARE(win.PopupTailleTextEdField()->count(), 0);
        QCOMPARE(win.PopupTailleTextListes()->count(), 0);
        QCOMPARE(edf.count(), 0);
        QCOMPARE(listes.count(), 0);
        QCOMPARE(Fenetres::TextSize(win.TxtAreaSource()), 11);
    }

    void filtresTropPetits()
    {
        // The notice swaps with the page's controls only when the state changes.
        WinMain win;
        // false shows the notice and hides the filter page's controls, while the message list
        // stays shown.
        win.AffMasqFiltCtrl(false);
        QVERIFY(!win.StTextCtrlFiltInv()->isHidden());
        QVERIFY(win.EditFieldLapp()->isHidden());
        QVERIFY(win.ListBoxMotsPasser()->isHidden());
        QVERIFY(!win.ListBoxMessages()->isHidden());
        win.AffMasqFiltCtrl(true);
        QVERIFY(win.StTextCtrlFiltInv()->isHidden());
        QVERIFY(!win.EditFieldLapp()->isHidden());
    }

    void bullesDeLaFenetre()
    {
        // The help-tag switch of the main window: 27 controls carry a tag.
        AppState etat;
        // Set before the window is built, so the first check sees whatever tags construction
        // itself gave.
        etat.AffHelpTag = false;
        WinMain win;
        auto tags = [&win] {
            QStringList t;
            for (int i = 0; i < win.Membres().Nombre(); ++i)
                if (QWidget *w = win.Membres().At(i).Widget(); w && !w->toolTip().isEmpty())
                    t << win.Membres().At(i).Nom;
            return t;
        };
        const QStringList avec = tags();
        QCOMPARE(avec.size(), 27);

        // An empty member name and text reapply every tag according to AffHelpTag. With it false,
        // every tag is cleared.
        win.AffMasqHelpTag(QString(), QString());
        QVERIFY(tags().isEmpty());

        etat.AffHelpTag = true;
        win.AffMasqHelpTag(QString(), QString());
        // Turning tags back on restores the same 27 members, in the same order.
        QCOMPARE(tags(), avec);
        // A stored multi-line tag is shown with \n line breaks and no \r left.
        QVERIFY(win.BevButtAffCpteMess()->toolTip().contains(QLatin1Char('\n')));
        QVERIFY(!win.BevButtAffCpteMess()->toolTip().contains(QLatin1Char('\r')));

        // Naming a member sets just that member's tag, and any \r in the given text becomes \n.
        win.AffMasqHelpTag(QStringLiteral("Infos"), QStringLiteral("à la ligne\rensuite"));
        QCOMPARE(win.Infos()->toolTip(), QStringLiteral("à la ligne\nensuite"));
    }
};

QTEST_MAIN(TstWinMain)
#include "tst_winmain.moc"
