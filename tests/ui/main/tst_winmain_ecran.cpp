// The main window on a real display (Xvfb): fifty messages of the three
// states, one selected and shown with its coloured words; the window is saved
// as a picture in the test's build folder (tests/winmain_ecran.png).
#include "ListeRemplie.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "support/TestEnv.h"
#include "ui/main/VuesListes.h"
#include "ui/main/WinMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

class TstWinMainEcran : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Ressources::SetFolder(testsupport::ResourceDir()); }

    void fenetreAvecCinquanteMessages()
    {
        AppState app;
        app.MotsGras = true;
        Fncts::DrapMenu = true;
        WinMain win;
        ListeRemplie liste(win);
        win.Liste().Bloquer().Remplacer({QStringLiteral("viagra"), QStringLiteral("promo")});
        win.Liste().Passer().Remplacer({QStringLiteral("facture"), QStringLiteral("réunion")});
        const QStringList objets{QStringLiteral("Votre facture de juin"), QStringLiteral("Promo viagra pas chère"),
                                 QStringLiteral("Des nouvelles de Lyon"), QStringLiteral("Réunion de jeudi"),
                                 QStringLiteral("PROMO : -50 % sur tout")};
        for (int i = 0; i < 50; ++i) {
            MessageFactice m;
            m.de = QStringLiteral("Expéditeur %1 <e%1@ailleurs.test>").arg(i + 1);
            m.objet = objets.at(i % objets.size());
            m.corps = i == 5 ? QStringLiteral("Bonjour,\r\nvoici la facture promise ; la promo viagra n'y est pour "
                                              "rien.\r\nVoir https://exemple.test/compte ou écrire à "
                                              "compta@exemple.test.\r\n")
                             : QStringLiteral("Bonjour,\r\nà bientôt.\r\n");
            m.taille = QStringLiteral("%1").arg((i + 1) * 1234);
            liste.Ajouter(m);
        }
        QCOMPARE(win.Liste().NbTousMess, 50);
        QVERIFY(win.Liste().NbSpam > 0 && win.Liste().NbConnu > 0 && win.Liste().NbInconnu > 0);

        // The Retrieve button with its menu, as the program gives it.
        win.BevButtRelever()->SetMenu({QStringLiteral("Comptes inclus"), QStringLiteral("Tous les comptes"),
                                       QStringLiteral("-"), QStringLiteral("✓ Perso")},
                                      2);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        win.AppliquerBoutons();
        // The sixth message selected and shown, with its words coloured.
        VueListeMessages *v = win.ListBoxMessages();
        const QRect r = v->visualRect(v->model()->index(5, ColObjet));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(win.TxtAreaSource()->toPlainText().contains(QStringLiteral("la promo viagra")));
        QTest::qWait(200);

        const QImage image = win.grab().toImage();
        QVERIFY(!image.isNull());
        const QString fichier = QDir(testsupport::BuildDir()).filePath(QStringLiteral("tests/winmain_ecran.png"));
        QVERIFY(image.save(fichier));
        // The picture shows the red and the green of the coloured words.
        bool rouge = false, vert = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                rouge = rouge || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
                vert = vert || (c.green() > 150 && c.red() < 60 && c.blue() < 60);
            }
        QVERIFY(rouge && vert);
    }
};

QTEST_MAIN(TstWinMainEcran)
#include "tst_winmain_ecran.moc"
