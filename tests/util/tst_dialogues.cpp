// The message dialog and the file choosers as logic sees them: the flags
// around them, what they ask the UI service to show and what they return.
#include "util/Fncts.h"

#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

// Each private slot runs as one test, and QtTest calls init() before every one of them. Tests with
// a matching _data slot run once per data row. A platform::UiRecorder made inside a test takes the
// UI requests that Fncts makes, records them and answers from its queued lists.
class TstDialogues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void answersAndFlags_data();
    void answersAndFlags();
    void requestAsShown();
    void emptyActionCaptionReportsFirst();
    void flagsRestoredOnFailure();
    void chooserStart_data();
    void chooserStart();
    void choosersAndFlags_data();
    void choosersAndFlags();
    void chooserFilter();
};

// Both flags are global and some tests leave DrapMenu set to true, so they are cleared here to
// keep one test's state out of the next.
void TstDialogues::init()
{
    Fncts::DrapMenu = false;
    Fncts::DrapDiagBox = false;
}

// Each answer is tried with the menu flag set and cleared. Answers 0 to 3 must come back
// unchanged, while a service answer of 7 must come back from MyDialogBox as 0.
void TstDialogues::answersAndFlags_data()
{
    QTest::addColumn<bool>("menuBefore");
    QTest::addColumn<int>("serviceAnswer");
    QTest::addColumn<int>("expected");
    for (bool menu : {true, false}) {
        const char *m = menu ? "free" : "busy";
        QTest::addRow("%s, action", m) << menu << 1 << 1;
        QTest::addRow("%s, cancel", m) << menu << 2 << 2;
        QTest::addRow("%s, alternate", m) << menu << 3 << 3;
        QTest::addRow("%s, none", m) << menu << 0 << 0;
        QTest::addRow("%s, out of range", m) << menu << 7 << 0;
    }
}

// The hook runs while the recorder shows the dialog, so it sees the flags as they are during the
// dialog, not before or after it. The captured values start opposite to what is expected, so the
// checks fail if the hook never runs.
void TstDialogues::answersAndFlags()
{
    QFETCH(bool, menuBefore);
    QFETCH(int, serviceAnswer);
    QFETCH(int, expected);
    platform::UiRecorder ui;
    // One answer is queued for the one dialog this test shows.
    ui.dialogAnswers = {qint16(serviceAnswer)};
    bool diagWhile = false;
    bool menuWhile = true;
    ui.whileShowing = [&] {
        diagWhile = Fncts::DrapDiagBox;
        menuWhile = Fncts::DrapMenu;
    };
    // DrapMenu must read false while the dialog is up and must get back its earlier value
    // afterwards, whichever value it had.
    Fncts::DrapMenu = menuBefore;
    const qint16 answer = Fncts::MyDialogBox(QStringLiteral("m"), QString(), QStringLiteral("Ok"),
                                             QStringLiteral("Annuler"), QStringLiteral("Autre"), 0);
    QCOMPARE(int(answer), expected);
    QVERIFY(diagWhile);
    QVERIFY(!menuWhile);
    QCOMPARE(Fncts::DrapMenu, menuBefore);
    QVERIFY(!Fncts::DrapDiagBox);
}

// The recorder keeps each MessageDialogRequest in call order, so at(0) is the six-argument notice
// and at(1) is the eight-argument question.
void TstDialogues::requestAsShown()
{
    platform::UiRecorder ui;
    // The message is empty and only the action caption is given, with 1 as the sixth argument.
    Fncts::MyDialogBox(QString(), QString(), QStringLiteral("Ok"), QString(), QString(), 1);
    // Captions go into the request by position whatever they say: "Annuler" is passed as the
    // action caption and "Supprimer" as the cancel caption. The last argument, 1, becomes the
    // escape answer.
    Fncts::MyDialogBox(QStringLiteral("Question"), QStringLiteral("Why"), QStringLiteral("Annuler"),
                       QStringLiteral("Supprimer"), QString(), 0, nullptr, 1);
    QCOMPARE(ui.dialogs.size(), 2);
    const platform::MessageDialogRequest &notice = ui.dialogs.at(0);
    // An empty message reaches the service as a single space.
    QCOMPARE(notice.message, QStringLiteral(" "));
    QCOMPARE(notice.explanation, QString());
    QCOMPARE(notice.cancel, QString());
    QCOMPARE(notice.alternate, QString());
    QCOMPARE(int(notice.icon), 1);
    // The notice passed no escape argument, and its escape answer is expected to be 2.
    QCOMPARE(int(notice.escapeAnswer), 2);
    const platform::MessageDialogRequest &question = ui.dialogs.at(1);
    QCOMPARE(question.message, QStringLiteral("Question"));
    QCOMPARE(question.explanation, QStringLiteral("Why"));
    QCOMPARE(question.action, QStringLiteral("Annuler"));
    QCOMPARE(question.cancel, QStringLiteral("Supprimer"));
    QCOMPARE(int(question.escapeAnswer), 1);
    // No plain message is recorded, because each call had a non-empty action caption.
    QVERIFY(ui.plainMessages.isEmpty());
}

// An empty action caption is reported with a plain message, but the dialog is still shown with
// that empty caption and its answer is still returned.
void TstDialogues::emptyActionCaptionReportsFirst()
{
    platform::UiRecorder ui;
    QStringList messagesWhenShown;
    // Copying plainMessages at show time proves that the report came before the dialog, not after
    // it.
    ui.whileShowing = [&] { messagesWhenShown = ui.plainMessages; };
    ui.dialogAnswers = {1};
    QCOMPARE(int(Fncts::MyDialogBox(QStringLiteral("m"), QString(), QString(), QString(), QString(), 0)), 1);
    QCOMPARE(messagesWhenShown, QStringList{QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''")});
    QCOMPARE(ui.dialogs.size(), 1);
    QCOMPARE(ui.dialogs.first().action, QString());
}

// When the UI service throws, each of the three dialogs must let the exception through and still
// put DrapMenu back and clear DrapDiagBox. Both starting values of DrapMenu are tried, so a fixed
// reset to true or to false would fail one round.
void TstDialogues::flagsRestoredOnFailure()
{
    platform::UiRecorder ui;
    ui.whileShowing = [] { throw std::runtime_error("dialog failed"); };
    for (bool menu : {true, false}) {
        Fncts::DrapMenu = menu;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 Fncts::MyDialogBox(QStringLiteral("m"), QString(), QStringLiteral("Ok"), QString(), QString(), 0));
        QCOMPARE(Fncts::DrapMenu, menu);
        QVERIFY(!Fncts::DrapDiagBox);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Fncts::MyDialogLoad(QString(), QStringLiteral("t"), QString()));
        QCOMPARE(Fncts::DrapMenu, menu);
        QVERIFY(!Fncts::DrapDiagBox);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 Fncts::MyDialogSave(QString(), QStringLiteral("t"), QString(), QStringLiteral("n")));
        QCOMPARE(Fncts::DrapMenu, menu);
        QVERIFY(!Fncts::DrapDiagBox);
    }
}

// In these rows "@" stands for the test's temporary root and "DOCS" for the documents folder. A
// start that names a folder keeps that folder and gets the default name. A start that names a
// file, present or missing, gives its parent folder and its file name. A link to a folder is kept
// as the link's path, and an empty start gives the documents folder.
void TstDialogues::chooserStart_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("folder") << "@/Exports" << "@/Exports" << "Log Sordane.txt";
    QTest::newRow("file") << "@/Exports/Old.txt" << "@/Exports" << "Old.txt";
    QTest::newRow("missing file") << "@/Exports/Gone.txt" << "@/Exports" << "Gone.txt";
    QTest::newRow("link to folder") << "@/ExportsLink" << "@/ExportsLink" << "Log Sordane.txt";
    QTest::newRow("none") << "" << "DOCS" << "Log Sordane.txt";
    QTest::newRow("root") << "/" << "/" << "Log Sordane.txt";
}

// The folder tree is built again for each row: Exports holding Old.txt, and ExportsLink as a
// symbolic link to Exports.
void TstDialogues::chooserStart()
{
    QFETCH(QString, start);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The canonical root is used so that the expected texts match paths that have their links
    // resolved when the temporary folder sits behind a link.
    const QString root = QDir(dir.path()).canonicalPath();
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Exports")));
    QFile old(root + QStringLiteral("/Exports/Old.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QVERIFY(QFile::link(root + QStringLiteral("/Exports"), root + QStringLiteral("/ExportsLink")));
    // The expected folder for an empty start follows the same rule: the writable documents
    // location, or the current folder when it is empty or is not a folder.
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QFileInfo(docs).isDir())
        docs = QDir::currentPath();
    start.replace(QLatin1Char('@'), root);
    folder.replace(QLatin1Char('@'), root).replace(QStringLiteral("DOCS"), docs);
    const Fncts::DepartChoix choice = Fncts::DepartChoixFichier(start, QStringLiteral("Log Sordane.txt"));
    QCOMPARE(choice.dossier, folder);
    QCOMPARE(choice.nom, name);
}

// An empty answer stands for a cancelled chooser.
void TstDialogues::choosersAndFlags_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("answer");
    QTest::newRow("load chosen") << false << "/tmp/chosen.txt";
    QTest::newRow("load cancelled") << false << "";
    QTest::newRow("save chosen") << true << "/tmp/out.txt";
    QTest::newRow("save cancelled") << true << "";
}

// Same flag checks as answersAndFlags, for the file choosers. Every row starts with DrapMenu set
// to true, so it must read false while the chooser is shown and true again afterwards.
void TstDialogues::choosersAndFlags()
{
    QFETCH(bool, save);
    QFETCH(QString, answer);
    platform::UiRecorder ui;
    // No answer is queued for a cancelled chooser, so the recorder's empty reply must reach the
    // caller unchanged.
    if (!answer.isEmpty())
        ui.chooserAnswers = {answer};
    bool diagWhile = false;
    bool menuWhile = true;
    ui.whileShowing = [&] {
        diagWhile = Fncts::DrapDiagBox;
        menuWhile = Fncts::DrapMenu;
    };
    Fncts::DrapMenu = true;
    const QString got = save ? Fncts::MyDialogSave(QString(), QStringLiteral("Titre"), QString(), QStringLiteral("n.txt"))
                             : Fncts::MyDialogLoad(QString(), QStringLiteral("Titre"), QString());
    QCOMPARE(got, answer);
    QVERIFY(diagWhile);
    QVERIFY(!menuWhile);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!Fncts::DrapDiagBox);
    QCOMPARE(ui.choosers.size(), 1);
    QCOMPARE(ui.choosers.first().save, save);
    QCOMPARE(ui.choosers.first().title, QStringLiteral("Titre"));
    // The suggested name reaches the request only for the save chooser; a load request records an
    // empty name.
    QCOMPARE(ui.choosers.first().suggestedName, save ? QStringLiteral("n.txt") : QString());
}

// A filter text becomes a name followed by its pattern, so "text" is recorded as "text (*.txt)".
// An empty filter stays empty. No answers are queued and the returned paths are not used here.
void TstDialogues::chooserFilter()
{
    platform::UiRecorder ui;
    Fncts::MyDialogLoad(QString(), QString(), QStringLiteral("text"));
    Fncts::MyDialogLoad(QString(), QString(), QString());
    QCOMPARE(ui.choosers.at(0).filter, QStringLiteral("text (*.txt)"));
    QCOMPARE(ui.choosers.at(1).filter, QString());
}

QTEST_GUILESS_MAIN(TstDialogues)
#include "tst_dialogues.moc"
