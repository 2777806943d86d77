// The modal-window protocol with the program's main window: holds of the
// UI-free flag nest and unwind in reverse order, a quit asked while a modal
// window shows is refused with one beep and saves nothing, and a quit asked
// with the interface free runs the two-step quit once.
#include "core/AppState.h"
#include "core/Ressources.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "support/TestEnv.h"
#include "ui/common/FenetreModale.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/WinMain.h"
#include "util/Fncts.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class Modale : public FenetreModale
{
public:
    explicit Modale(const QString &nom) : FenetreModale(QSize(240, 120))
    {
        setObjectName(nom);
        ok = Membres().Controle(new QPushButton(QStringLiteral("OK")), this, QStringLiteral("PushButtonOk"),
                                GenreControle::PushButton, {150, 80, 80, 24}, Verrou::R | Verrou::B);
        QObject::connect(ok, &QPushButton::clicked, this, [this] { Lacher(); });
    }
    QPushButton *ok = nullptr;
};

// Runs `pendant` inside the modal window's own event loop; the window is
// let go after five seconds whatever happens, so a failing test ends.
void pendantModale(Modale &m, const std::function<void()> &pendant, QWidget *dans = nullptr)
{
    QTimer::singleShot(0, &m, pendant);
    QTimer::singleShot(5000, &m, [&m] {
        m.DrapMovableModal = false;
        m.Close();
    });
    if (dans)
        m.ShowModalWithin(dans);
    else
        m.ShowModal();
}

QString etat()
{
    return QStringLiteral("%1%2").arg(Fncts::DrapMenu ? 'M' : '-').arg(Fncts::DrapDiagBox ? 'D' : '-');
}

} // namespace

class TstModales : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
        // A portable preferences folder of the test's own.
        QVERIFY(QDir(m_dossier.path()).mkdir(QStringLiteral("SordanePrefs")));
        WinMain::SetLieuxPrefs(m_dossier.path(), QString());
        m_app = new AppState;
        m_win = WinMain::Instance();
        connect(m_win, &WinMain::EtapeQuit, this, [this] { ++m_sauvegardes; });
        // The end of start-up frees the interface and shows the window.
        QTRY_VERIFY(m_app->initProg);
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(m_win->isVisible());
    }

    void imbriqueesSeDefontALEnvers()
    {
        platform::UiRecorder ui;
        QStringList journal{etat()};
        ui.whileShowing = [&journal] { journal << QStringLiteral("dialog ") + etat(); };

        Modale prefs(QStringLiteral("WinPrefs"));
        Modale feuille(QStringLiteral("WinNomCpte"));
        pendantModale(prefs, [&] {
            journal << QStringLiteral("prefs ") + etat();
            pendantModale(
                feuille,
                [&] {
                    journal << QStringLiteral("sheet ") + etat();
                    Fncts::MyDialogBox(QStringLiteral("Vous n'avez entré aucun nom."), QString(),
                                       QStringLiteral("Recommencer"), QStringLiteral("Annuler"), QString(), 0);
                    journal << QStringLiteral("after dialog ") + etat();
                    feuille.ok->click();
                },
                &prefs);
            journal << QStringLiteral("after sheet ") + etat();
            prefs.ok->click();
        });
        journal << QStringLiteral("after prefs ") + etat();

        QCOMPARE(journal, (QStringList{"M-", "prefs --", "sheet --", "dialog -D", "after dialog --", "after sheet --",
                                        "after prefs M-"}));
        QVERIFY(prefs.DrapMenuTemp);
        QVERIFY(!feuille.DrapMenuTemp);
        QCOMPARE(ui.beeps, 0);
    }

    void quitteRefuseePendantUneModale()
    {
        platform::UiRecorder ui;
        int bipsQuit = -1;
        bool fenetreRestee = false;
        Modale infos(QStringLiteral("WinInfos"));
        pendantModale(infos, [&] {
            // The application is asked to quit: the modal window refuses.
            QVERIFY(!Fenetres::QuitterApplication());
            QTest::qWait(60); // nothing else follows
            bipsQuit = ui.beeps;
            fenetreRestee = infos.isVisible();
            infos.ok->click();
        });
        QCOMPARE(bipsQuit, 1);
        QVERIFY(fenetreRestee);
        QCOMPARE(m_sauvegardes, 0);
        QVERIFY(!m_app->DrapOkQuit);
        QVERIFY(m_win->isVisible());
        QVERIFY(Fncts::DrapMenu);
    }

    void quitteParLeTimerPendantUneModale()
    {
        // The quit reached the main window first: it armed its quit timer and
        // refused; the timer's close then meets the held interface.
        platform::UiRecorder ui;
        int bipsQuit = -1;
        Modale infos(QStringLiteral("WinInfos"));
        pendantModale(infos, [&] {
            m_win->TimerQuit()->start();
            QTest::qWaitFor([&] { return ui.beeps > 0; }, 20000);
            QTest::qWait(60); // nothing else follows
            bipsQuit = ui.beeps;
            infos.ok->click();
        });
        QCOMPARE(bipsQuit, 1);
        QVERIFY(!m_win->DrapTimerFVM);
        QCOMPARE(m_sauvegardes, 0);
        QVERIFY(!m_app->DrapOkQuit);
        QVERIFY(m_win->isVisible());
    }

    void quitteAvecInterfaceLibre()
    {
        platform::UiRecorder ui;
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(!Fenetres::QuitterApplication()); // the main window starts the two-step quit
        QTRY_VERIFY(m_app->DrapOkQuit);
        QTRY_VERIFY(!m_win->isVisible());
        QCOMPARE(m_sauvegardes, 4); // word lists, count window, history, preferences
        QVERIFY(!Fncts::DrapMenu);
        QCOMPARE(ui.beeps, 0);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void cleanupTestCase()
    {
        delete m_win;
        delete m_app;
    }

private:
    AppState *m_app = nullptr;
    WinMain *m_win = nullptr;
    QTemporaryDir m_dossier;
    int m_sauvegardes = 0;
};

QTEST_MAIN(TstModales)
#include "tst_modales.moc"
