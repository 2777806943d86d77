// The overlay label every window carries: built hidden at the top-left
// corner, given its second element by its Open handler, never shown, and a
// click on it only beeps.
#include "platform/UiServices.h"
#include "ui/common/LabBlockUI.h"

#include <QApplication>
#include <QTest>

class TstLabBlockUI : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ensemble()
    {
        platform::UiRecorder ui;
        QWidget fenetre;
        fenetre.resize(200, 100);
        EnsembleLabBlockUI l(&fenetre);
        LabBlockUI *premier = l.Element(0);
        QVERIFY(premier);
        QCOMPARE(premier->text(), QStringLiteral("UI"));
        QCOMPARE(premier->geometry(), QRect(0, 0, 16, 16));
        QVERIFY(!l.Element(1));

        l.LabBlockUI_Open();
        LabBlockUI *second = l.Element(1);
        QVERIFY(second);
        QCOMPARE(second->objectName(), QStringLiteral("LabBlockUI1"));
        QCOMPARE(second->geometry(), premier->geometry());
        QCOMPARE(second->text(), QStringLiteral(" "));
        QCOMPARE(premier->text(), QStringLiteral(" "));
        QVERIFY(!l.Element(2));
        QVERIFY(!l.Element(-1));
        // Opened again: nothing more.
        l.LabBlockUI_Open();
        QVERIFY(!l.Element(2));
        QVERIFY(ui.plainMessages.isEmpty());

        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QVERIFY(!premier->isVisible());
        QVERIFY(!second->isVisible());
        // A click that reaches it beeps and is not handled.
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(ui.beeps, 1);
    }

    void premierDansUnAutreControle()
    {
        platform::UiRecorder ui;
        QWidget fenetre;
        EnsembleLabBlockUI l(&fenetre);
        QWidget autre(&fenetre);
        l.Element(0)->setParent(&autre);
        l.LabBlockUI_Open();
        QCOMPARE(ui.plainMessages,
                 QStringList{QStringLiteral("Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(0).Parent is not Nil")});
        QVERIFY(l.Element(1));
    }
};

QTEST_MAIN(TstLabBlockUI)
#include "tst_labblockui.moc"
