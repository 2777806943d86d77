// The details panel and the count windows as built, offscreen, beside a
// real main window: what they show, their question, their keys, their close
// rules, the count list with its coalesced refresh, the flash on real
// timers, and the opening, switching and closing of the count window.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "prefs/PrefsModel.h"
#include "support/TestEnv.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/MoteurRuns.h"
#include "ui/main/WinMain.h"
#include "ui/panels/WinCpteMess.h"
#include "ui/panels/WinDetails.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class MoteurTest : public MoteurRuns
{
public:
    int arrets = 0;
    QStringList releves;
    void TraitArretUrg() override { ++arrets; }
    void BevBtnRelAct(qint16 menu, bool autom) override { releves << QStringLiteral("%1 %2").arg(menu).arg(autom); }
};

FicheCpte compte(const QString &nom, qint16 nb, bool inclus = true)
{
    FicheCpte c;
    c.UserCpte = nom;
    c.NbMessage = nb;
    c.Include = inclus;
    return c;
}

QStringList cellules(const WinCpteMess *w)
{
    QStringList r;
    for (const auto &l : w->Lignes())
        r << l.Compte + QLatin1Char('|') + l.Nom;
    return r;
}

QRect cadreSauve(const AppState &a)
{
    return QRect(a.WCpteMessL, a.WCpteMessT, a.WCpteMessW, a.WCpteMessH);
}

} // namespace

class TstWinPanneaux : public QObject
{
    Q_OBJECT

    WinMain *win() const { return WinMain::Instance(); }

private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
        QVERIFY(m_portable.isValid());
        QVERIFY(QDir(m_portable.path()).mkdir(QStringLiteral("SordanePrefs")));
        // Not a first start: nothing waits for an answer at the end of start-up.
        Prefs::PrefsModel m;
        m.Comptes << Prefs::CompteDefaut(QStringLiteral("Compte 1"));
        QFile f(m_portable.filePath(QStringLiteral("SordanePrefs/Sordane Prefs.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m.Ecrire());
    }

    void init()
    {
        m_moteur = MoteurTest();
        m_app.initProg = false;
        m_app.DrapOkQuit = false;
        m_app.ValSlidPause = 0;
        m_app.WCpteMessL = m_app.WCpteMessT = m_app.WCpteMessW = m_app.WCpteMessH = -1;
        m_app.WinCptMessGlobal = false;
        Fncts::DrapMenu = false;
        WinMain::SetMoteurRuns(&m_moteur);
        WinMain::SetLieuxPrefs(m_portable.path(), QString());
        win();
        QTRY_VERIFY(Fncts::DrapMenu); // the end of start-up has run
        m_quits = 0;
        Fenetres::SetArmerQuit([this] { ++m_quits; });
        win()->Comptes = {compte(QStringLiteral("Maison"), -1), compte(QStringLiteral("Travail"), 0),
                          compte(QStringLiteral("Vieux"), 12, false)};
    }

    void cleanup()
    {
        if (WinMain::Exists())
            delete WinMain::Instance();
        WinMain::SetMoteurRuns(nullptr);
    }

    // --- the details panel ---------------------------------------------------------

    void detailsCommeDessine()
    {
        m_app.ValSlidPause = 17;
        WinDetails *d = WinDetails::Instance();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->parentWidget(), win());
        QCOMPARE(d->windowTitle(), QStringLiteral("✓"));
        QCOMPARE(d->size(), QSize(292, 134));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        // The nudge moved the slider down, and the opening put it back.
        QCOMPARE(d->SliderPause()->geometry(), QRect(122, 109, 158, 23));
        QCOMPARE(d->SliderPause()->value(), 17);
        QCOMPARE(d->SliderPause()->maximum(), 138);
        QVERIFY(d->CheckBoxPasSupp()->isChecked());
        QCOMPARE(d->StaticTextTest()->text(), QStringLiteral("…"));
        QCOMPARE(d->StaticTextFin()->text(), QStringLiteral("Attente Relevé"));
        QCOMPARE(d->StaticTextNbSpam()->text(), QStringLiteral(" spam(s)"));
        QCOMPARE(d->CheckBoxPasSupp()->text(), QStringLiteral("Ne pas supprimer message si ID ≠"));
        QCOMPARE(WinDetails::Instance(), d);

        // The slider, let go, sets the pause the runs add.
        d->SliderPause()->setValue(40);
        QCOMPARE(m_app.ValSlidPause, qint16(40));
    }

    void affIDs_data()
    {
        QTest::addColumn<QString>("envoye");
        QTest::addColumn<QString>("recu");
        QTest::addColumn<QString>("signe");
        QTest::addColumn<QColor>("couleur");
        QTest::newRow("equal") << "12" << "12" << "=" << QColor(0x00, 0xC8, 0x00);
        QTest::newRow("different") << "12" << "13" << "≠" << QColor(0xFF, 0x00, 0x00);
        QTest::newRow("007 and 7") << "007" << "7" << "=" << QColor(0x00, 0xC8, 0x00);
        QTest::newRow("no digits and 0") << "x" << "0" << "=" << QColor(0x00, 0xC8, 0x00);
        // The sign stays as the previous call (a red "≠") left it.
        QTest::newRow("one empty") << "" << "4" << "≠" << QColor(0xFF, 0x00, 0x00);
        QTest::newRow("a session closing: both empty") << "" << "" << "≠" << QColor(0xFF, 0x00, 0x00);
    }
    void affIDs()
    {
        QFETCH(QString, envoye);
        QFETCH(QString, recu);
        QFETCH(QString, signe);
        QFETCH(QColor, couleur);
        WinDetails *d = WinDetails::Instance();
        d->AffIDs(QStringLiteral("1"), QStringLiteral("2"));
        d->AffIDs(envoye, recu);
        QCOMPARE(d->EditFieldIDenv()->text(), envoye);
        QCOMPARE(d->EditFieldIDrecu()->text(), recu);
        QCOMPARE(d->StaticTextTest()->text(), signe);
        QCOMPARE(d->StaticTextTest()->palette().color(QPalette::WindowText), couleur);
    }

    // Unticking the box after start-up asks first; ticking never does.
    void questionPasSupp_data()
    {
        QTest::addColumn<bool>("initProg");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<int>("dialogues");
        QTest::addColumn<bool>("coche");
        QTest::newRow("during start-up: no question") << false << 0 << 0 << false;
        QTest::newRow("Annuler ticks it again") << true << 2 << 1 << true;
        QTest::newRow("Décocher") << true << 1 << 1 << false;
        QTest::newRow("the dialog closed otherwise") << true << 0 << 1 << false;
    }
    void questionPasSupp()
    {
        QFETCH(bool, initProg);
        QFETCH(int, reponse);
        QFETCH(int, dialogues);
        QFETCH(bool, coche);
        WinDetails *d = WinDetails::Instance();
        platform::UiRecorder ui;
        ui.dialogAnswers = {qint16(reponse)};
        m_app.initProg = initProg;
        d->CheckBoxPasSupp()->setChecked(false);
        QCOMPARE(ui.dialogs.size(), dialogues);
        QCOMPARE(ui.beeps, dialogues);
        QCOMPARE(d->CheckBoxPasSupp()->isChecked(), coche);
        if (dialogues) {
            const platform::MessageDialogRequest &r = ui.dialogs.first();
            QCOMPARE(r.message, QStringLiteral("Il est recommandé de laisser cette checkbox cochée."));
            QCOMPARE(r.action, QStringLiteral("Décocher"));
            QCOMPARE(r.cancel, QStringLiteral("Annuler"));
            QCOMPARE(r.icon, qint16(1));
        }
        d->CheckBoxPasSupp()->setChecked(true);
        QCOMPARE(ui.dialogs.size(), dialogues);
    }

    // Every key but Tab is swallowed; Esc during a run asks it to stop.
    void touches()
    {
        WinDetails *d = WinDetails::Instance();
        d->show();
        QCheckBox *c = d->CheckBoxPasSupp();
        QTest::keyClick(c, Qt::Key_Space);
        QVERIFY(c->isChecked());
        QTest::keyClick(d->SliderPause(), Qt::Key_Right);
        QCOMPARE(d->SliderPause()->value(), 0);
        QTest::keyClick(d, Qt::Key_Escape);
        QCOMPARE(m_moteur.arrets, 0);
        win()->Etat.BtnReleverMessOn = true;
        QTest::keyClick(c, Qt::Key_Escape);
        QCOMPARE(m_moteur.arrets, 1);
        win()->Etat.BtnReleverMessOn = false;

        // The count window shares the handler.
        Panneaux::AffCpteMess(m_cpteMess, m_app.WinCptMessGlobal, false, true, false);
        WinCpteMess *w = WinCpteMess::Ouverte(false);
        QVERIFY(w);
        win()->Etat.BtnSupprMessOn = true;
        QTest::keyClick(w->ListBoxCpteMess(), Qt::Key_Escape);
        QCOMPARE(m_moteur.arrets, 2);
        win()->Etat.BtnSupprMessOn = false;
    }

    // The panel has no close box: the window manager's close is refused
    // with a beep, not turned into a quit; the quit closes it once begun.
    void fermetureDetails()
    {
        WinDetails *d = WinDetails::Instance();
        d->show();
        platform::UiRecorder ui;
        QVERIFY(!d->close());
        QCOMPARE(ui.beeps, 1);
        QVERIFY(ui.plainMessages.isEmpty());
        QCOMPARE(m_quits, 0);
        QVERIFY(d->isVisible());

        // The program's own close before the quit: the internal box, and the
        // quit timer takes over.
        QVERIFY(!Fenetres::Close(d));
        QCOMPARE(ui.plainMessages,
                 QStringList{"Error ! Please contact the authors.\nWinDetails.Close : appQuitting should be True !"});
        QCOMPARE(m_quits, 1);

        // Once the orderly quit has begun it closes, checking the pause.
        m_app.DrapOkQuit = true;
        m_app.ValSlidPause = 3;
        QVERIFY(Fenetres::Close(d));
        QCOMPARE(ui.plainMessages.size(), 2);
        QCOMPARE(ui.plainMessages.last(), QStringLiteral("Error ! Please contact the authors, WinDetails.Close\n"
                                                         "SliderPause.Value and App.ValSlidPause should be equal.\n"
                                                         "0 ≠ 3"));
    }

    // Docked to the real main window, at its default place, following it.
    void docking()
    {
        win()->setGeometry(50, 60, 500, 330);
        QTRY_COMPARE(win()->geometry(), QRect(50, 60, 500, 330));
        WinDetails *d = WinDetails::Instance();
        d->RePosFenetr(false, true);
        QCOMPARE(d->geometry().topLeft(), QPoint(50, 60 + 330 + 26));
        // The main window's move (the program's seam forwards it).
        win()->setGeometry(80, 70, 500, 330);
        QTRY_COMPARE(win()->geometry().topLeft(), QPoint(80, 70));
        d->RePosFenetr(true, false);
        QCOMPARE(d->geometry().topLeft(), QPoint(80, 70 + 330 + 26));
    }

    // --- the count windows ------------------------------------------------------------

    void cpteMessOuvre()
    {
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        Panneaux::AffCpteMess(m_cpteMess, m_app.WinCptMessGlobal, false, true, true);
        WinCpteMess *w = WinCpteMess::Ouverte(false);
        QVERIFY(w);
        QVERIFY(!WinCpteMess::Ouverte(true));
        QVERIFY(win()->BevButtAffCpteMess()->Value());
        QCOMPARE(w->windowTitle(), QStringLiteral("Sordane"));
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        const QRect defaut(ecran.width() - 220, 50, 210, 160);
        QCOMPARE(w->geometry(), defaut);
        QCOMPARE(cadreSauve(m_app), defaut);
        // Filled by the first list tick: every account, in order.
        QVERIFY(w->Lignes().isEmpty());
        QTRY_COMPARE(cellules(w), (QStringList{" |Maison", "0|Travail", "12|Vieux"}));
        QCOMPARE(w->ListBoxCpteMess()->item(2, 0)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(w->ListBoxCpteMess()->horizontalHeader()->sectionSize(0), 30);

        // One account's row, as a retrieval writes it.
        Panneaux::RefreshCpteMess(m_cpteMess, m_app.WinCptMessGlobal, 1, 5, true);
        QTRY_COMPARE(cellules(w), (QStringList{" |Maison", "5|Travail", "12|Vieux"}));

        // A list reset: one request per account from one handler; every row
        // blank after the tick.
        for (int i = 0; i < win()->Comptes.size(); ++i) {
            win()->Comptes[i].NbMessage = -1;
            Panneaux::RefreshCpteMess(m_cpteMess, m_app.WinCptMessGlobal, qint16(i), -1, true);
        }
        QTRY_COMPARE(cellules(w), (QStringList{" |Maison", " |Travail", " |Vieux"}));

        // The buttons: a retrieval of the included accounts; the main window.
        w->PushButtRel()->click();
        QCOMPARE(m_moteur.releves, QStringList{"0 0"});
        win()->hide();
        w->PushButtShow()->click();
        QVERIFY(win()->isVisible());
    }

    // The flash, on its real 250 ms timer.
    void cpteMessFlash()
    {
        Panneaux::AffCpteMess(m_cpteMess, m_app.WinCptMessGlobal, false, true, true);
        WinCpteMess *w = WinCpteMess::Ouverte(false);
        // Within 250 ms of the opening a start is ignored.
        Panneaux::RefreshCpteMess(m_cpteMess, false, 2, -1, false);
        QCOMPARE(w->Flash().Mode, Panneaux::ModeTimer::UnCoup);
        QTRY_COMPARE_WITH_TIMEOUT(w->Flash().Mode, Panneaux::ModeTimer::Arret, 20000);
        QVERIFY(!w->RectangleBounce()->isVisible());

        Panneaux::RefreshCpteMess(m_cpteMess, false, 2, -1, false);
        QCOMPARE(w->RectangleBounce()->geometry(), w->ListBoxCpteMess()->geometry());
        QVERIFY(w->TimerBounceRect()->isActive() && !w->TimerBounceRect()->isSingleShot());
        QTRY_VERIFY_WITH_TIMEOUT(w->RectangleBounce()->isVisible(), 20000);
        // Resized during the flash: it keeps covering the list.
        w->resize(300, 220);
        QTRY_COMPARE(w->RectangleBounce()->geometry(), w->ListBoxCpteMess()->geometry());

        Panneaux::RefreshCpteMess(m_cpteMess, false, 1, -1, false);
        QTRY_COMPARE_WITH_TIMEOUT(w->Flash().Mode, Panneaux::ModeTimer::Arret, 20000);
        QVERIFY(!w->RectangleBounce()->isVisible());
        QCOMPARE(w->RectangleBounce()->geometry(), QRect(0, 11, 10, 28));
        QVERIFY(!w->TimerBounceRect()->isActive());
    }

    void cpteMessBoutons_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("fenetre");
        QTest::addColumn<int>("boutons");
        QTest::newRow("120 wide") << 120 << false << 120 << 47;
        QTest::newRow("wide") << 300 << false << 300 << 56;
    }
    void cpteMessBoutons()
    {
        QFETCH(int, largeur);
        QFETCH(int, fenetre);
        QFETCH(int, boutons);
        Panneaux::AffCpteMess(m_cpteMess, m_app.WinCptMessGlobal, false, true, true);
        WinCpteMess *w = WinCpteMess::Ouverte(false);
        w->resize(largeur, 160);
        QTRY_COMPARE(w->width(), fenetre);
        QCOMPARE(w->PushButtRel()->width(), boutons);
        QCOMPARE(w->PushButtShow()->width(), boutons);
        QCOMPARE(w->PushButtShow()->geometry().right(), w->ListBoxCpteMess()->geometry().right());
        if (fenetre >= 136)
            QCOMPARE(w->width() - (w->PushButtShow()->geometry().right() + 1), 11);
    }

    // Closing: by its close box while the interface is free, refused while
    // it is held outside a run, allowed during a retrieval.
    void cpteMessFermeture_data()
    {
        QTest::addColumn<bool>("drapMenu");
        QTest::addColumn<bool>("releve");
        QTest::addColumn<bool>("ferme");
        QTest::newRow("interface free") << true << false << true;
        QTest::newRow("interface held") << false << false << false;
        QTest::newRow("during a retrieval") << false << true << true;
    }
    void cpteMessFermeture()
    {
        QFETCH(bool, drapMenu);
        QFETCH(bool, releve);
        QFETCH(bool, ferme);
        Panneaux::AffCpteMess(m_cpteMess, m_app.WinCptMessGlobal, false, true, true);
        WinCpteMess *w = WinCpteMess::Ouverte(false);
        w->setGeometry(300, 200, 240, 180);
        platform::UiRecorder ui;
        Fncts::DrapMenu = drapMenu;
        win()->Etat.BtnReleverMessOn = releve;
        QCOMPARE(w->close(), ferme);
        win()->Etat.BtnReleverMessOn = false;
        Fncts::DrapMenu = true;
        QCOMPARE(ui.beeps, ferme ? 0 : 1);
        QCOMPARE(win()->BevButtAffCpteMess()->Value(), !ferme);
        QCOMPARE(WinCpteMess::Ouverte(false) != nullptr, !ferme);
        if (ferme)
            QCOMPARE(cadreSauve(m_app), QRect(300, 200, 240, 180));
    }

    // A switch of kind: the old window closes and stores its frame, the new
    // one opens there with no flash; the toggle ends pushed in.
    void cpteMessChangeDeGenre()
    {
        Panneaux::AffCpteMess(m_cpteMess, m_app.WinCptMessGlobal, false, true, true);
        WinCpteMess *n = WinCpteMess::Ouverte(false);
        n->setGeometry(320, 240, 250, 190);
        QTest::qWait(300);
        Panneaux::RefreshCpteMess(m_cpteMess, false, 2, -1, false);
        QCOMPARE(n->Flash().Mode, Panneaux::ModeTimer::Repete);

        Panneaux::AffCpteMess(m_cpteMess, m_app.WinCptMessGlobal, true, true, true);
        QVERIFY(m_app.WinCptMessGlobal);
        QVERIFY(!WinCpteMess::Ouverte(false));
        WinCpteMess *g = WinCpteMess::Ouverte(true);
        QVERIFY(g);
        QVERIFY(g->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(g->geometry(), QRect(320, 240, 250, 190));
        QVERIFY(win()->BevButtAffCpteMess()->Value());
        QVERIFY(!g->RectangleBounce()->isVisible());
        QVERIFY(g->Flash().Mode != Panneaux::ModeTimer::Repete);

        // Closed by its toggle's operation; a refresh then opens nothing.
        Panneaux::AffCpteMess(m_cpteMess, m_app.WinCptMessGlobal, true, false, false);
        QVERIFY(!WinCpteMess::Ouverte(true));
        QVERIFY(!win()->BevButtAffCpteMess()->Value());
        Panneaux::RefreshCpteMess(m_cpteMess, true, -1, -1, true);
        QVERIFY(!WinCpteMess::Ouverte(true));
    }

private:
    AppState m_app;
    MoteurTest m_moteur;
    CpteMessProgramme m_cpteMess;
    QTemporaryDir m_portable;
    int m_quits = 0;
};

QTEST_MAIN(TstWinPanneaux)
#include "tst_winpanneaux.moc"
