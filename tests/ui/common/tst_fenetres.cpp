// The shared window furniture on real widgets: the control nudge, the modal
// protocol and its guard (Escape, the window manager, letting go), and the
// close guard of a window without a close box.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "ui/common/Controles.h"
#include "ui/common/FenetreModale.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/MembresFenetre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

// A modal window with a pop-up menu and, when asked, a cancel button.
class Modale : public FenetreModale
{
public:
    explicit Modale(bool avecAnnuler) : FenetreModale(QSize(300, 200))
    {
        popup = Membres().Controle(NouveauPopupMenu({"a", "b", "c"}, 1), this, QStringLiteral("PopupMenuTest"),
                                   GenreControle::PopupMenu, {10, 10, 100, 20}, Verrou::L | Verrou::T);
        ok = Membres().Controle(new QPushButton(QStringLiteral("OK")), this, QStringLiteral("PushButtonOk"),
                                GenreControle::PushButton, {200, 160, 80, 24}, Verrou::R | Verrou::B);
        QObject::connect(ok, &QPushButton::clicked, this, [this] { Lacher(); });
        if (avecAnnuler) {
            annuler = Membres().Controle(new QPushButton(QStringLiteral("Annuler")), this,
                                         QStringLiteral("PushButtonAnnul"), GenreControle::PushButton,
                                         {110, 160, 80, 24}, Verrou::R | Verrou::B);
            QObject::connect(annuler, &QPushButton::clicked, this, [this] {
                ++annulations;
                Lacher();
            });
            SetBoutonAnnuler(annuler);
        }
    }

    QComboBox *popup = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *annuler = nullptr;
    int annulations = 0;
    QList<bool> drapMenuDansTravail;

protected:
    void TravailFermeture() override { drapMenuDansTravail << Fncts::DrapMenu; }
};

// A plain window under one of the non-modal close guards.
class FenetreGardee : public QWidget
{
public:
    FenetreGardee(GenreGarde genre, bool caseFermeture) : genre(genre), caseFermeture(caseFermeture)
    {
        new MembresFenetre(this, this, QSize(200, 100));
    }
    GenreGarde genre;
    bool caseFermeture;
    int travaux = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        Fenetres::GarderFermeture(this, e, genre, caseFermeture, [this] { ++travaux; });
    }
};

// Runs `pendant` once the modal window's own event loop is running, then
// makes sure the window ends even when the test fails.
int montrerEtFaire(Modale &m, const std::function<void()> &pendant)
{
    QTimer::singleShot(0, &m, pendant);
    QTimer::singleShot(5000, &m, [&m] {
        m.DrapMovableModal = false;
        m.Close();
    });
    return m.ShowModal();
}

} // namespace

class TstFenetres : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decalage()
    {
        QWidget w;
        MembresFenetre m(&w, &w, QSize(400, 300));
        auto *slider = m.Controle(new QSlider(Qt::Horizontal), &w, QStringLiteral("SliderVol"), GenreControle::Slider,
                                  {10, 10, 100, 20}, Verrou::L | Verrou::T);
        auto *barre = m.Controle(new QProgressBar, &w, QStringLiteral("ProgressBarSend"), GenreControle::ProgressBar,
                                 {10, 40, 100, 12}, Verrou::L | Verrou::T);
        auto *roue = m.Controle(new ProgressWheel, &w, QStringLiteral("ProgWheel"), GenreControle::ProgressWheel,
                                {10, 60, 16, 16}, Verrou::L | Verrou::T);
        auto *label = m.Controle(new QLabel(QStringLiteral("x")), &w, QStringLiteral("StText"), GenreControle::Label,
                                 {10, 80, 100, 20}, Verrou::L | Verrou::T);
        auto *champ = m.Controle(new QLineEdit, &w, QStringLiteral("EditField"), GenreControle::TextField,
                                 {10, 110, 100, 22}, Verrou::L | Verrou::T);
        m.Membre(new QTimer(&w), QStringLiteral("TimerX"));

        Fncts::DecPosCtrl(&w);
        QCOMPARE(slider->geometry(), QRect(10, 12, 100, 20));
        QCOMPARE(barre->geometry(), QRect(10, 43, 100, 12));
        QCOMPARE(roue->geometry(), QRect(10, 60, 16, 16));
        QCOMPARE(label->geometry(), QRect(10, 80, 100, 20));
        QCOMPARE(champ->geometry(), QRect(10, 110, 100, 22));
        // The same window opened again is not nudged again.
        Fncts::DecPosCtrl(&w);
        QCOMPARE(slider->geometry(), QRect(10, 12, 100, 20));
        QCOMPARE(barre->geometry(), QRect(10, 43, 100, 12));
        // The nudged place is where the locks go on from.
        m.Redimensionner(QSize(400, 350));
        QCOMPARE(slider->geometry(), QRect(10, 12, 100, 20));
    }

    void escapeCliqueAnnuler()
    {
        platform::UiRecorder ui;
        Fncts::DrapMenu = true;
        Modale m(true);
        bool pendantLibre = true;
        montrerEtFaire(m, [&] {
            pendantLibre = Fncts::DrapMenu;
            QTest::keyClick(&m, Qt::Key_Escape);
        });
        QVERIFY(!pendantLibre);
        QCOMPARE(m.annulations, 1);
        QVERIFY(!m.isVisible());
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(ui.beeps, 0);
        QCOMPARE(m.popup->count(), 0);
    }

    void fermeturesDuDehorsRefusees()
    {
        platform::UiRecorder ui;
        Fncts::DrapMenu = true;
        Modale m(false);
        QSignalSpy change(m.popup, &QComboBox::currentIndexChanged);
        QList<int> bips;
        QList<bool> visible;
        montrerEtFaire(m, [&] {
            QTest::keyClick(&m, Qt::Key_Escape); // no cancel button: a close from outside
            bips << ui.beeps;
            visible << m.isVisible();
            m.close(); // the window manager's close (Alt+F4)
            bips << ui.beeps;
            visible << m.isVisible();
            m.reject();
            m.accept(); // the dialog's own endings go through the guard too
            bips << ui.beeps;
            visible << m.isVisible();
            QCOMPARE(m.popup->count(), 3); // a refused close keeps the menu
            QVERIFY(!Fncts::DrapMenu);
            m.ok->click(); // lets go
        });
        QCOMPARE(bips, (QList<int>{1, 2, 4}));
        QCOMPARE(visible, (QList<bool>{true, true, true}));
        QVERIFY(!m.isVisible());
        QCOMPARE(m.drapMenuDansTravail, QList<bool>{false}); // own work before the flag comes back
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(m.popup->count(), 0);
        QCOMPARE(change.count(), 0);
    }

    void modaleOuverteDeuxFois()
    {
        platform::UiRecorder ui;
        Fncts::DrapMenu = false; // as at the end of start-up
        Modale m(true);
        montrerEtFaire(m, [&] { m.ok->click(); });
        QVERIFY(!Fncts::DrapMenu);
        Fncts::DrapMenu = true;
        montrerEtFaire(m, [&] { m.annuler->click(); });
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(ui.beeps, 0);
    }

    void sansCaseDeFermeture()
    {
        // Alt+F4 on the details panel: a beep, no internal error, no quit.
        platform::UiRecorder ui;
        int armements = 0;
        Fenetres::SetArmerQuit([&armements] { ++armements; });
        AppState app;
        Fncts::DrapMenu = true;
        FenetreGardee details(GenreGarde::Details, false);
        details.show();
        QVERIFY(!details.close());
        QVERIFY(details.isVisible());
        QCOMPARE(ui.beeps, 1);
        QVERIFY(ui.plainMessages.isEmpty());
        QCOMPARE(armements, 0);

        // The program closing it outside a quit is an internal error, then a quit.
        QVERIFY(!Fenetres::Close(&details));
        QCOMPARE(ui.plainMessages.size(), 1);
        QCOMPARE(armements, 1);
        QCOMPARE(ui.beeps, 1);

        // An application quit before it is confirmed: the quit timer, silently.
        QVERIFY(!Fenetres::QuitterApplication());
        QCOMPARE(armements, 2);
        QCOMPARE(ui.beeps, 1);
        QVERIFY(details.isVisible());
        QVERIFY(!Fenetres::AppQuitting());

        // Once confirmed, it closes, its own work done.
        app.DrapOkQuit = true;
        QVERIFY(Fenetres::QuitterApplication());
        QVERIFY(!details.isVisible());
        QCOMPARE(details.travaux, 1);
        Fenetres::SetArmerQuit({});
    }

    void journalPendantUnRun()
    {
        platform::UiRecorder ui;
        bool run = false;
        Fenetres::SetRunEnCours([&run] { return run; });
        Fncts::DrapMenu = false; // held by a modal window or a dialog
        FenetreGardee log(GenreGarde::Journal, true);
        log.show();
        QVERIFY(!log.close());
        QCOMPARE(ui.beeps, 1);
        run = true; // held by a retrieval: the user may close it
        QVERIFY(log.close());
        QCOMPARE(log.travaux, 1);
        Fenetres::SetRunEnCours({});
    }
};

QTEST_MAIN(TstFenetres)
#include "tst_fenetres.moc"
