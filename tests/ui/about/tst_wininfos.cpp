// The about window, offscreen: what it shows once open, the interface held
// while it is up and given back as it was, every close refused but its own
// button's, and its links opening only on a release over them.
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "support/TestEnv.h"
#include "ui/about/ReglesInfos.h"
#include "ui/about/WinInfos.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "util/Fncts.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `pendant` once the window is up (from the event loop), then its Ok
// button; the test fails after a bound when it never came up.
void ouvrir(const std::function<void(WinInfos &)> &pendant)
{
    bool vue = false;
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] {
        if (WinInfos *w = WinInfos::Visible())
            w->FermeFentr();
    });
    QTimer::singleShot(0, [&] {
        WinInfos *w = WinInfos::Visible();
        if (!w || !w->isVisible())
            return;
        vue = true;
        pendant(*w);
        w->BoutonOk()->click();
    });
    garde.start(5000);
    WinInfos::ShowModalDe(nullptr);
    QVERIFY(vue);
}

} // namespace

class TstWinInfos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Ressources::SetFolder(testsupport::ResourceDir());
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.8"));
        WinInfos::SetOuvrirUrl([this](const QUrl &u) { m_ouvertes << u; });
    }

    void init()
    {
        m_ouvertes.clear();
    }

    void ouverte_data()
    {
        QTest::addColumn<bool>("drapMenu");
        QTest::newRow("opened while the interface is free") << true;
        QTest::newRow("opened while it is held") << false;
    }
    void ouverte()
    {
        QFETCH(bool, drapMenu);
        Fncts::DrapMenu = drapMenu;
        platform::UiRecorder ui;
        ouvrir([&](WinInfos &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("À propos de Sordane"));
            QCOMPARE(w.size(), QSize(430, 480));
            QCOMPARE(w.StaticTextVersion()->text(), QStringLiteral("3.1.8"));
            QCOMPARE(w.StaticTextNomProg()->text(), QStringLiteral("Sordane"));
            QCOMPARE(w.StTextCopRight()->text(), QStringLiteral("© 2024 Les auteurs de Sordane. Tous droits réservés."));
            const QString texte = w.TexteInfo()->toPlainText();
            QVERIFY(texte.startsWith(QStringLiteral("Ce programme permet la suppression de vos emails")));
            QVERIFY(texte.contains(QStringLiteral("\nPoint Rouge : Message indésirable\n")));
            QVERIFY(texte.endsWith(QStringLiteral("\n \n \n") + ReglesInfos::Licence.toString()));
            QVERIFY(w.TexteInfo()->isReadOnly());
            QCOMPARE(w.Web2()->text(), QStringLiteral("https://sordane.invalid/"));
            QVERIFY(!w.CanvDevLogo()->pixmap().isNull());
            QVERIFY(w.BoutonOk()->isDefault());
            // The interface is held while it is up; every other close is
            // refused with a beep, the program's quit included.
            QVERIFY(!Fncts::DrapMenu);
            QVERIFY(!w.close());
            QVERIFY(!Fenetres::QuitterApplication());
            QTest::keyClick(&w, Qt::Key_Escape);
            QCOMPARE(ui.beeps, 3);
            QVERIFY(w.isVisible());
        });
        QCOMPARE(Fncts::DrapMenu, drapMenu);
    }

    // A press on a link, then its release at (x, y) relative to it.
    void liens_data()
    {
        QTest::addColumn<QString>("lien");
        QTest::addColumn<QPoint>("relache");
        QTest::addColumn<QString>("ouverte");
        const QString mail = QStringLiteral("mailto:auteurs%40sordane.invalid?Subject=A%20propos%20de%20Sordane%203.1.8%20");
        QTest::newRow("web page") << "Web2" << QPoint(5, 5) << "https://sordane.invalid/";
        QTest::newRow("released on its right edge") << "Web2" << QPoint(190, 6) << "https://sordane.invalid/";
        QTest::newRow("released on its bottom edge") << "Web2" << QPoint(6, 12) << "https://sordane.invalid/";
        QTest::newRow("dragged off it") << "Web2" << QPoint(191, 6) << "";
        QTest::newRow("dragged above it") << "Web2" << QPoint(6, -1) << "";
        QTest::newRow("the message to the authors") << "Email2" << QPoint(3, 3) << mail;
        QTest::newRow("the logo") << "CanvDevLogo" << QPoint(10, 10) << "https://sordane.invalid/auteurs.html";
    }
    void liens()
    {
        QFETCH(QString, lien);
        QFETCH(QPoint, relache);
        QFETCH(QString, ouverte);
        ouvrir([&](WinInfos &w) {
            auto *l = w.findChild<StaticText *>(lien);
            QVERIFY(l);
            QTest::mousePress(l, Qt::LeftButton, {}, QPoint(2, 2));
            QVERIFY(m_ouvertes.isEmpty()); // nothing on the press
            QTest::mouseRelease(l, Qt::LeftButton, {}, relache);
            QVERIFY(!w.OnWeb2 && !w.OnEmail2 && !w.OnDevLogo);
            // A release with no press before it opens nothing.
            QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(2, 2));
        });
        if (ouverte.isEmpty()) {
            QVERIFY(m_ouvertes.isEmpty());
            return;
        }
        QCOMPARE(m_ouvertes.size(), 1);
        if (lien == QLatin1String("Email2"))
            QVERIFY2(m_ouvertes.first().toString(QUrl::FullyEncoded).startsWith(ouverte),
                     qPrintable(m_ouvertes.first().toString(QUrl::FullyEncoded)));
        else
            QCOMPARE(m_ouvertes.first(), QUrl(ouverte));
    }

    void mailto()
    {
        const QUrl u = ReglesInfos::Mailto(QStringLiteral("a b@c.test"), QStringLiteral("3.1.8"),
                                           QStringLiteral("Linux 64 bits (Qt 6)"));
        QCOMPARE(u.toString(QUrl::FullyEncoded),
                 QStringLiteral("mailto:a%20b%40c.test?Subject=A%20propos%20de%20Sordane%203.1.8%20Linux%2064%20bits%20"
                                "%28Qt%206%29"));
    }

private:
    QList<QUrl> m_ouvertes;
    AppState m_app;
};

QTEST_MAIN(TstWinInfos)
#include "tst_wininfos.moc"
