// The real message dialog and file choosers, shown offscreen: every kind of
// dialog answered, cancelled, escaped and closed, with the flags checked
// while it shows and after.
#include "app/QtUiServices.h"
#include "platform/TickClock.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

template<typename W>
W *findTopLevel(const QString &name = QString())
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<W *>(w))
            if (found->isVisible() && (name.isEmpty() || found->objectName() == name))
                return found;
    return nullptr;
}

struct Seen {
    bool shown = false;
    bool diagBox = false;
    bool menu = true;
};

// Polls still pending: none may outlive the test that started it.
int g_pendingPolls = 0;

class PendingPoll
{
public:
    PendingPoll() { ++g_pendingPolls; }
    ~PendingPoll() { --g_pendingPolls; }
    PendingPoll(const PendingPoll &) = delete;
    PendingPoll &operator=(const PendingPoll &) = delete;
};

// Acts on the dialog once it shows (polling the event loop the dialog runs).
// The polls live by `context` (the test's Bound): they end with the test,
// whose locals they see.
void whenShown(QObject *context, std::function<bool()> act, int triesLeft = 200,
               std::shared_ptr<PendingPoll> pending = std::make_shared<PendingPoll>())
{
    QTimer::singleShot(10, context, [context, act, triesLeft, pending] {
        if (!act() && triesLeft > 0)
            whenShown(context, act, triesLeft - 1, pending);
    });
}

// No test waits without a bound: past it, every window still open is
// closed (a dialog rejected), over and over, and the test fails.
class Bound : public QObject
{
public:
    explicit Bound(int ms = 15000)
    {
        m_timer.setInterval(ms);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_passed = true;
            m_timer.setInterval(50);
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                qWarning() << "still open past the bound:" << w->metaObject()->className() << w->objectName();
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                else
                    w->close();
            }
        });
        m_timer.start();
    }
    bool passed() const { return m_passed; }

private:
    QTimer m_timer;
    bool m_passed = false;
};

// The real services, counting the beeps and noting one that sounds while a
// box shows.
class BeepingServices : public QtUiServices
{
public:
    void Beep() override
    {
        ++beeps;
        if (QApplication::activeModalWidget())
            overABox = true;
    }
    int beeps = 0;
    bool overABox = false;
};

} // namespace

class TstMyDialogBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void answers_data();
    void answers();
    void emptyTexts();
    void emptyActionCaption();
    void saveChooser_data();
    void saveChooser();
    void lineBreaks_data();
    void lineBreaks();
    void closedForQuit();
    void beepsThenTheBox_data();
    void beepsThenTheBox();
    void quitWhileTheBoxWaitsForItsBeeps();
    void beepWaitBound_data();
    void beepWaitBound();
    void lateBeepsOfASeriesGivenUp();
    void plainMessageReadBeforeTheEnd_data();
    void plainMessageReadBeforeTheEnd();

private:
    QtUiServices m_services;
};

void TstMyDialogBox::initTestCase()
{
    platform::SetUi(&m_services);
}

void TstMyDialogBox::cleanupTestCase()
{
    platform::SetUi(nullptr);
}

void TstMyDialogBox::cleanup()
{
    // A poll left behind would act on a test that has ended, through
    // references to its locals.
    QTRY_COMPARE_WITH_TIMEOUT(g_pendingPolls, 0, 1000);
}

void TstMyDialogBox::answers_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<int>("escapeAnswer");
    QTest::addColumn<QString>("act");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("menuBefore");

    // A notice: the action button alone.
    QTest::newRow("notice: action") << "" << "" << 2 << "action" << 1 << true;
    QTest::newRow("notice: enter") << "" << "" << 2 << "enter" << 1 << false;
    QTest::newRow("notice: escape") << "" << "" << 2 << "escape" << 0 << true;
    QTest::newRow("notice: close") << "" << "" << 2 << "close" << 0 << false;
    // A question: action and cancel.
    QTest::newRow("question: action") << "Annuler" << "" << 2 << "action" << 1 << true;
    QTest::newRow("question: cancel") << "Annuler" << "" << 2 << "cancel" << 2 << false;
    QTest::newRow("question: escape") << "Annuler" << "" << 2 << "escape" << 2 << true;
    QTest::newRow("question: close") << "Annuler" << "" << 2 << "close" << 0 << true;
    QTest::newRow("question: enter") << "Annuler" << "" << 2 << "enter" << 1 << false;
    // Three buttons.
    QTest::newRow("three: action") << "Annuler" << "Copier" << 2 << "action" << 1 << true;
    QTest::newRow("three: cancel") << "Annuler" << "Copier" << 2 << "cancel" << 2 << true;
    QTest::newRow("three: alternate") << "Annuler" << "Copier" << 2 << "alternate" << 3 << false;
    QTest::newRow("three: escape") << "Annuler" << "Copier" << 2 << "escape" << 2 << true;
    QTest::newRow("three: escape to alternate") << "Annuler" << "Copier" << 3 << "escape" << 3 << true;
    // The risky answer on the cancel button: Escape gives the harmless one;
    // closing the window answers no button.
    QTest::newRow("risky cancel: escape") << "Supprimer" << "" << 1 << "escape" << 1 << true;
    QTest::newRow("risky cancel: close") << "Supprimer" << "" << 1 << "close" << 0 << true;
    QTest::newRow("risky cancel: pressed") << "Supprimer" << "" << 1 << "cancel" << 2 << true;
    QTest::newRow("escape answers nothing") << "Annuler" << "" << 0 << "escape" << 0 << true;
}

void TstMyDialogBox::answers()
{
    QFETCH(QString, cancel);
    QFETCH(QString, alternate);
    QFETCH(int, escapeAnswer);
    QFETCH(QString, act);
    QFETCH(int, expected);
    QFETCH(bool, menuBefore);

    Bound bound;
    Seen seen;
    bool buttonsRight = false;
    whenShown(&bound, [&] {
        auto *dialog = findTopLevel<MyDialogBoxWidget>(QStringLiteral("MyDialogBox"));
        if (!dialog)
            return false;
        seen.shown = true;
        seen.diagBox = Fncts::DrapDiagBox;
        seen.menu = Fncts::DrapMenu;
        buttonsRight = dialog->actionButton()->text() == QLatin1String("Ok")
                       && (dialog->cancelButton() != nullptr) == !cancel.isEmpty()
                       && (dialog->alternateButton() != nullptr) == !alternate.isEmpty()
                       && dialog->windowTitle().isEmpty() && QApplication::overrideCursor()
                       && QApplication::overrideCursor()->shape() == Qt::ArrowCursor;
        if (act == QLatin1String("action"))
            QTest::mouseClick(dialog->actionButton(), Qt::LeftButton);
        else if (act == QLatin1String("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (act == QLatin1String("alternate"))
            QTest::mouseClick(dialog->alternateButton(), Qt::LeftButton);
        else if (act == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (act == QLatin1String("enter"))
            QTest::keyClick(dialog, Qt::Key_Return);
        else if (act == QLatin1String("close"))
            dialog->close();
        return true;
    });
    Fncts::DrapMenu = menuBefore;
    Fncts::DrapDiagBox = false;
    const qint16 answer = Fncts::MyDialogBox(QStringLiteral("Message"), QStringLiteral("Explication"),
                                             QStringLiteral("Ok"), cancel, alternate, 0, nullptr, qint16(escapeAnswer));
    QVERIFY(seen.shown);
    QVERIFY(buttonsRight);
    QVERIFY(seen.diagBox);
    QVERIFY(!seen.menu);
    QVERIFY(!bound.passed());
    QCOMPARE(int(answer), expected);
    QCOMPARE(Fncts::DrapMenu, menuBefore);
    QVERIFY(!Fncts::DrapDiagBox);
    QVERIFY(!QApplication::overrideCursor());
    QTRY_VERIFY(!findTopLevel<MyDialogBoxWidget>());
}

void TstMyDialogBox::emptyTexts()
{
    Bound bound;
    QString message;
    bool explanationShown = true;
    whenShown(&bound, [&] {
        auto *dialog = findTopLevel<MyDialogBoxWidget>(QStringLiteral("MyDialogBox"));
        if (!dialog)
            return false;
        message = dialog->messageLabel()->text();
        explanationShown = dialog->explanationLabel()->isVisible();
        dialog->actionButton()->click();
        return true;
    });
    QCOMPARE(int(Fncts::MyDialogBox(QString(), QString(), QStringLiteral("Ok"), QString(), QString(), 1)), 1);
    QVERIFY(!bound.passed());
    QCOMPARE(message, QStringLiteral(" "));
    QVERIFY(!explanationShown);
}

void TstMyDialogBox::emptyActionCaption()
{
    Bound bound;
    QString report;
    QString caption;
    whenShown(&bound, [&] {
        auto *dialog = findTopLevel<MyDialogBoxWidget>(QStringLiteral("MyDialogBox"));
        if (!dialog)
            return false;
        if (auto *box = findTopLevel<QMessageBox>(QStringLiteral("PlainMessageBox"))) {
            report = box->text();
            box->close();
        }
        caption = dialog->actionButton()->text();
        dialog->actionButton()->click();
        return true;
    });
    QCOMPARE(int(Fncts::MyDialogBox(QStringLiteral("m"), QString(), QString(), QString(), QString(), 0)), 1);
    QVERIFY(!bound.passed());
    QCOMPARE(report, QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    QVERIFY(!caption.isEmpty());
    QVERIFY(!Fncts::DrapDiagBox);
}

void TstMyDialogBox::saveChooser_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TstMyDialogBox::saveChooser()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    QFile old(root + QStringLiteral("/Old.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();

    Bound bound;
    Seen seen;
    QString folder;
    QString offered;
    whenShown(&bound, [&] {
        auto *chooser = findTopLevel<QFileDialog>(QStringLiteral("MyDialogSave"));
        if (!chooser)
            return false;
        // The folder is read on a thread of the chooser's, and the offered
        // name is selected in the list. The name is chosen as the user does,
        // typed in the name field once it has the keyboard: a name typed
        // there takes the place of the list's selection. (QFileDialog's
        // selectFile() leaves the field alone once it has the focus, and the
        // chooser would then take the offered "Old.txt" and ask whether to
        // replace it, whenever the window was activated first.)
        auto *model = chooser->findChild<QFileSystemModel *>();
        auto *list = chooser->findChild<QListView *>(QStringLiteral("listView"));
        auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!model || !list || !name || list->selectionModel()->selectedRows().isEmpty() || !name->hasFocus())
            return false;
        seen.shown = true;
        seen.diagBox = Fncts::DrapDiagBox;
        seen.menu = Fncts::DrapMenu;
        folder = chooser->directory().absolutePath();
        offered = name->text();
        if (accept) {
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("New.txt"));
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            QTest::keyClick(chooser, Qt::Key_Escape);
        }
        return true;
    }, 1000);
    Fncts::DrapMenu = true;
    const QString chosen = Fncts::MyDialogSave(root + QStringLiteral("/Old.txt"), QStringLiteral("Titre"),
                                               QStringLiteral("text"), QStringLiteral("Log Sordane.txt"));
    QVERIFY(!bound.passed());
    QVERIFY(seen.shown);
    QVERIFY(seen.diagBox);
    QVERIFY(!seen.menu);
    QCOMPARE(folder, root);
    QCOMPARE(offered, QStringLiteral("Old.txt"));
    QCOMPARE(chosen, accept ? root + QStringLiteral("/New.txt") : QString());
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!Fncts::DrapDiagBox);
    QVERIFY(!QApplication::overrideCursor());
}

void TstMyDialogBox::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    // The catalogue's texts break their lines with CR.
    QTest::newRow("CR") << QStringLiteral("ATTENTION !\r \rVeuillez");
    QTest::newRow("CR LF") << QStringLiteral("ATTENTION !\r\n \r\nVeuillez");
    QTest::newRow("LF") << QStringLiteral("ATTENTION !\n \nVeuillez");
}

void TstMyDialogBox::lineBreaks()
{
    QFETCH(QString, text);
    Bound bound;
    QString message, explanation, plain;
    whenShown(&bound, [&] {
        auto *dialog = findTopLevel<MyDialogBoxWidget>(QStringLiteral("MyDialogBox"));
        if (!dialog)
            return false;
        message = dialog->messageLabel()->text();
        explanation = dialog->explanationLabel()->text();
        dialog->actionButton()->click();
        return true;
    });
    Fncts::MyDialogBox(text, text, QStringLiteral("Ok"), QString(), QString(), 1);
    m_services.PlainMessage(text);
    if (auto *box = findTopLevel<QMessageBox>(QStringLiteral("PlainMessageBox"))) {
        plain = box->text();
        box->close();
    }
    QVERIFY(!bound.passed());
    const QString lines = QStringLiteral("ATTENTION !\n \nVeuillez");
    QCOMPARE(message, lines);
    QCOMPARE(explanation, lines);
    QCOMPARE(plain, lines);
}

void TstMyDialogBox::closedForQuit()
{
    // A quit the system asks for closes the dialog showing with no button
    // answered; a dialog asked for afterwards answers 0 at once.
    QtUiServices services;
    platform::SetUi(&services);
    Bound bound;
    bool shown = false;
    whenShown(&bound, [&] {
        if (!findTopLevel<MyDialogBoxWidget>(QStringLiteral("MyDialogBox")))
            return false;
        shown = true;
        services.PlainMessage(QStringLiteral("Une boîte"));
        services.CloseAllForQuit();
        return true;
    });
    const qint16 first = Fncts::MyDialogBox(QStringLiteral("Question"), QString(), QStringLiteral("Ok"),
                                            QStringLiteral("Annuler"), QString(), 0);
    const qint16 second = Fncts::MyDialogBox(QStringLiteral("Question"), QString(), QStringLiteral("Ok"),
                                             QStringLiteral("Annuler"), QString(), 0);
    platform::SetUi(&m_services);
    QVERIFY(!bound.passed());
    QVERIFY(shown);
    QCOMPARE(int(first), 0);
    QCOMPARE(int(second), 0);
    QVERIFY(!Fncts::DrapDiagBox);
    QTRY_VERIFY(!findTopLevel<QMessageBox>(QStringLiteral("PlainMessageBox")));
}

// The three beeps of an error, then its box: the box opens once the last
// beep has sounded, never under one.
void TstMyDialogBox::beepsThenTheBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("message dialog") << "dialog";
    QTest::newRow("plain message box") << "plain";
    QTest::newRow("file chooser") << "chooser";
}

void TstMyDialogBox::beepsThenTheBox()
{
    QFETCH(QString, box);
    BeepingServices services;
    platform::SetUi(&services);
    Bound bound;
    int beepsWhenShown = -1;
    whenShown(
        &bound,
        [&] {
            QWidget *shown = QApplication::activeModalWidget();
            if (!shown)
                return false;
            beepsWhenShown = services.beeps;
            shown->close();
            return true;
        },
        1000);
    Fncts::BeepNbT(3);
    if (box == QLatin1String("dialog")) {
        QCOMPARE(int(Fncts::MyDialogBox(QStringLiteral("Erreur"), QString(), QStringLiteral("Ok"), QString(),
                                        QString(), 1)),
                 0);
    } else if (box == QLatin1String("chooser")) {
        QTemporaryDir dir;
        QCOMPARE(Fncts::MyDialogLoad(dir.path(), QStringLiteral("Titre"), QString()), QString());
    } else {
        // The plain box never holds its caller: it opens later, from the
        // event loop.
        services.PlainMessage(QStringLiteral("Error ! Please contact the authors."));
        QCOMPARE(services.beeps, 1);
        QVERIFY(!findTopLevel<QMessageBox>(QStringLiteral("PlainMessageBox")));
        QTRY_VERIFY_WITH_TIMEOUT(beepsWhenShown >= 0, 20000);
    }
    platform::SetUi(&m_services);
    QVERIFY(!bound.passed());
    QCOMPARE(beepsWhenShown, 3);
    QVERIFY(!services.overABox);
    QCOMPARE(services.beeps, 3);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TstMyDialogBox::quitWhileTheBoxWaitsForItsBeeps()
{
    // A beep that is long in coming: the quit the system asks for does not
    // wait for it. The dialog waiting answers 0 without showing, the plain
    // box waiting never opens.
    QtUiServices services;
    platform::SetUi(&services);
    Bound bound;
    const quint64 series = platform::NoteBeepsDue(1, platform::Ticks() + 600 * platform::TicksPerSecond);
    services.PlainMessage(QStringLiteral("Une boîte"));
    bool dialogShown = false;
    whenShown(&bound, [&] {
        dialogShown = dialogShown || findTopLevel<MyDialogBoxWidget>(QStringLiteral("MyDialogBox"));
        return false;
    });
    QTimer::singleShot(0, [&services] { services.CloseAllForQuit(); });
    const qint16 answer = Fncts::MyDialogBox(QStringLiteral("Question"), QString(), QStringLiteral("Ok"),
                                             QStringLiteral("Annuler"), QString(), 0);
    platform::NoteBeepSounded(series);
    platform::SetUi(&m_services);
    QVERIFY(!bound.passed());
    QCOMPARE(int(answer), 0);
    QVERIFY(!dialogShown);
    QCOMPARE(platform::BeepsDueUntil(), 0);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(w->objectName() != QLatin1String("PlainMessageBox") && !qobject_cast<MyDialogBoxWidget *>(w),
                 qPrintable(w->objectName()));
}

// A box waits for the beeps due when it was asked for, and no longer than a
// bound fixed then: neither a beep that comes late nor a series asked for
// meanwhile holds it.
void TstMyDialogBox::beepWaitBound_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("its last beep late") << "late";
    QTest::newRow("a new series asked for") << "series";
}

void TstMyDialogBox::beepWaitBound()
{
    QFETCH(QString, meanwhile);
    Bound bound;
    QObject context;
    const qint64 start = platform::Ticks();
    const qint64 farAway = start + 600 * platform::TicksPerSecond;
    const quint64 series = platform::NoteBeepsDue(1, start + 6);
    qint64 releasedAt = 0;
    platform::AfterBeepsDue(&context, [&releasedAt] { releasedAt = platform::Ticks(); });
    quint64 other = 0;
    if (meanwhile == QLatin1String("late"))
        platform::NoteBeepsLate(series, farAway);
    else
        other = platform::NoteBeepsDue(2, farAway);
    QCOMPARE(releasedAt, 0);
    // The beep never comes: the box goes on at its bound, half a second
    // past the tick the beep was due by.
    QTRY_VERIFY_WITH_TIMEOUT(releasedAt > 0, 20000);
    QVERIFY2(releasedAt >= start + 6, qPrintable(QString::number(releasedAt - start)));
    QVERIFY(!bound.passed());
    if (other) {
        QVERIFY(platform::BeepsDueUntil() > 0);
        platform::NoteBeepSounded(other);
        platform::NoteBeepSounded(other);
    }
    QCOMPARE(platform::BeepsDueUntil(), 0);
}

// A series given up at a box's bound keeps its beeps to itself: when they
// come at last, the box of the next series still waits for its own.
void TstMyDialogBox::lateBeepsOfASeriesGivenUp()
{
    Bound bound;
    QObject context;
    const quint64 first = platform::NoteBeepsDue(2, platform::Ticks() + 6);
    bool firstGoesOn = false;
    platform::AfterBeepsDue(&context, [&firstGoesOn] { firstGoesOn = true; });
    QTRY_VERIFY_WITH_TIMEOUT(firstGoesOn, 20000);
    const quint64 next = platform::NoteBeepsDue(2, platform::Ticks() + 600 * platform::TicksPerSecond);
    QVERIFY(next != first);
    bool nextGoesOn = false;
    platform::AfterBeepsDue(&context, [&nextGoesOn] { nextGoesOn = true; });
    platform::NoteBeepSounded(first);
    platform::NoteBeepSounded(first);
    QVERIFY(!nextGoesOn);
    platform::NoteBeepSounded(next);
    QVERIFY(!nextGoesOn);
    platform::NoteBeepSounded(next);
    QVERIFY(nextGoesOn);
    QCOMPARE(platform::BeepsDueUntil(), 0);
    QVERIFY(!bound.passed());
}

void TstMyDialogBox::plainMessageReadBeforeTheEnd_data()
{
    QTest::addColumn<int>("beeps");
    QTest::newRow("box showing") << 0;
    QTest::newRow("box waiting for its beeps") << 3;
}

void TstMyDialogBox::plainMessageReadBeforeTheEnd()
{
    // The program ends only once its last box has been read: the wait
    // returns when the user closes it. A box still waiting for its beeps
    // opens after them, and is read too.
    QFETCH(int, beeps);
    QtUiServices services;
    services.SetWaitWithoutScreen(true);
    Bound bound;
    services.WaitForMessagesRead(); // nothing showing: no wait
    Fncts::BeepNbT(qint16(beeps));
    services.PlainMessage(QStringLiteral("Impossible to create the Preferences folder."));
    bool read = false;
    whenShown(
        &bound,
        [&read] {
            auto *box = findTopLevel<QMessageBox>(QStringLiteral("PlainMessageBox"));
            if (!box)
                return false;
            read = true;
            box->button(QMessageBox::Ok)->click();
            return true;
        },
        1000);
    services.WaitForMessagesRead();
    QVERIFY(!bound.passed());
    QVERIFY(read);
}

QTEST_MAIN(TstMyDialogBox)
#include "tst_mydialogbox.moc"
