#include "app/QtUiServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Forces the standard arrow while a program dialog shows; gives the pointer
// back on every way out.
class ArrowCursor
{
public:
    ArrowCursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QGuiApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor &) = delete;
    ArrowCursor &operator=(const ArrowCursor &) = delete;
};

// Texts of the program break their lines with CR (its catalogue's own
// convention), LF or CR LF: all become line breaks.
QString LignesSeparees(QString texte)
{
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texte;
}

// A plain box still waiting for the beeps that announce it (not yet open).
const char *const kAttendBips = "sordaneAttendBips";

bool AttendBips(const QMessageBox *box)
{
    return box && box->property(kAttendBips).toBool();
}

// The dialog is on the list while it shows.
class SurLaListe
{
public:
    SurLaListe(QList<QPointer<QDialog>> &liste, QDialog *d) : m_liste(liste), m_d(d) { m_liste.append(d); }
    ~SurLaListe() { m_liste.removeAll(m_d); }
    SurLaListe(const SurLaListe &) = delete;
    SurLaListe &operator=(const SurLaListe &) = delete;

private:
    QList<QPointer<QDialog>> &m_liste;
    QPointer<QDialog> m_d;
};

} // namespace

MyDialogBoxWidget::MyDialogBoxWidget(const platform::MessageDialogRequest &request, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MyDialogBox"));
    setWindowTitle(QString());
    setModal(true);
    setWindowModality(Qt::ApplicationModal);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Icon"));
    const QStyle::StandardPixmap pixmap =
        request.icon == 1 ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    m_message = new QLabel(LignesSeparees(request.message), this);
    m_message->setObjectName(QStringLiteral("Message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);

    m_explanation = new QLabel(LignesSeparees(request.explanation), this);
    m_explanation->setObjectName(QStringLiteral("Explanation"));
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setWordWrap(true);
    QFont small = m_explanation->font();
    if (small.pixelSize() > 0)
        small.setPixelSize(qMax(1, qRound(small.pixelSize() * 0.9)));
    else
        small.setPointSizeF(small.pointSizeF() * 0.9);
    m_explanation->setFont(small);
    m_explanation->setVisible(!request.explanation.isEmpty());

    auto makeButton = [this](const QString &caption, const char *name, qint16 answer) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, [this, answer] { answerWith(answer); });
        return button;
    };
    const QString actionCaption = request.action.isEmpty() ? tr("OK") : request.action;
    m_action = makeButton(actionCaption, "ActionButton", platform::DialogAction);
    m_action->setDefault(true);
    m_action->setAutoDefault(true);
    if (!request.cancel.isEmpty()) {
        m_cancel = makeButton(request.cancel, "CancelButton", platform::DialogCancel);
        m_cancel->setAutoDefault(false);
    }
    if (!request.alternate.isEmpty()) {
        m_alternate = makeButton(request.alternate, "AlternateButton", platform::DialogAlternate);
        m_alternate->setAutoDefault(false);
    }

    // Escape may only answer a button that shows.
    switch (request.escapeAnswer) {
    case platform::DialogAction:
        m_escapeAnswer = platform::DialogAction;
        break;
    case platform::DialogCancel:
        m_escapeAnswer = m_cancel ? platform::DialogCancel : platform::DialogNoButton;
        break;
    case platform::DialogAlternate:
        m_escapeAnswer = m_alternate ? platform::DialogAlternate : platform::DialogNoButton;
        break;
    default:
        m_escapeAnswer = platform::DialogNoButton;
        break;
    }

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_message);
    texts->addWidget(m_explanation);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    if (m_alternate) {
        buttons->addWidget(m_alternate);
    }
    buttons->addStretch(1);
    if (m_cancel)
        buttons->addWidget(m_cancel);
    buttons->addWidget(m_action);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

void MyDialogBoxWidget::answerWith(qint16 answer)
{
    m_answer = answer;
    done(answer);
}

void MyDialogBoxWidget::reject()
{
    answerWith(m_escapeAnswer);
}

void MyDialogBoxWidget::closeEvent(QCloseEvent *e)
{
    // The window's close button or a close from outside: no button answered.
    if (isVisible())
        answerWith(platform::DialogNoButton);
    e->accept();
}

void QtUiServices::Beep()
{
    QApplication::beep();
}

bool QtUiServices::BipsPuisOuvrir()
{
    // The beeps that announce a box sound before it opens. The box's own
    // exec() is a nested event loop already; this short wait just before it
    // (until the last beep due, a third of a second for three, and never
    // past a bound fixed when it begins) is the same kind of wait, with the
    // user's input held off as the box will hold it off. A quit asked
    // meanwhile ends it, and the box then does not open.
    if (!m_closingForQuit)
        platform::WaitForBeepsDue();
    return !m_closingForQuit;
}

void QtUiServices::PlainMessage(const QString &text)
{
    if (m_box && (m_box->isVisible() || AttendBips(m_box))) {
        m_box->setText(m_box->text() + QStringLiteral("\n\n") + LignesSeparees(text));
        return;
    }
    auto *box = new QMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), LignesSeparees(text),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setObjectName(QStringLiteral("PlainMessageBox"));
    m_box = box;
    // Opened after the beeps that announce it, from the event loop: the
    // caller goes on at once, as with every plain box (no nested loop).
    box->setProperty(kAttendBips, true);
    platform::AfterBeepsDue(box, [box] {
        box->setProperty(kAttendBips, false);
        box->open();
    });
}

qint16 QtUiServices::MessageDialog(const platform::MessageDialogRequest &request)
{
    ArrowCursor arrow;
    MyDialogBoxWidget dialog(request);
    if (!BipsPuisOuvrir())
        return platform::DialogNoButton;
    SurLaListe liste(m_dialogs, &dialog);
    dialog.exec();
    return dialog.answer();
}

QString QtUiServices::ChooseFile(const platform::FileChooserRequest &request)
{
    ArrowCursor arrow;
    QFileDialog dialog(nullptr, request.title, request.startFolder, request.filter);
    dialog.setObjectName(request.save ? QStringLiteral("MyDialogSave") : QStringLiteral("MyDialogLoad"));
    dialog.setWindowModality(Qt::ApplicationModal);
    // Return the item as named: a chosen link stays the link.
    dialog.setOption(QFileDialog::DontResolveSymlinks, true);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.suggestedName.isEmpty())
            dialog.selectFile(request.suggestedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!BipsPuisOuvrir())
        return QString();
    SurLaListe liste(m_dialogs, &dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void QtUiServices::WaitForMessagesRead()
{
    if (!m_box || !(m_box->isVisible() || AttendBips(m_box)) || m_closingForQuit)
        return;
    const QString ecran = QGuiApplication::platformName();
    if (!m_waitWithoutScreen && (ecran == QLatin1String("offscreen") || ecran == QLatin1String("minimal")))
        return;
    // A box still waiting for its beeps opens after them, then is read.
    if (AttendBips(m_box))
        platform::WaitForBeepsDue();
    if (!m_box || !m_box->isVisible())
        return;
    QEventLoop attente;
    QObject::connect(m_box, &QObject::destroyed, &attente, &QEventLoop::quit);
    QObject::connect(m_box, &QDialog::finished, &attente, &QEventLoop::quit);
    attente.exec();
}

void QtUiServices::CloseAllForQuit()
{
    // Once set, nothing new opens either: every later dialog answers 0 at once.
    m_closingForQuit = true;
    // A plain box still waiting for its beeps never opens; a dialog waiting
    // for them goes on, and answers 0 without showing.
    if (AttendBips(m_box))
        delete m_box.data();
    platform::StopWaitingForBeeps();
    for (const QPointer<QDialog> &d : std::as_const(m_dialogs)) {
        if (auto *boite = qobject_cast<MyDialogBoxWidget *>(d.data()))
            boite->closeWithoutAnswer();
        else if (d)
            d->reject();
    }
    if (m_box)
        m_box->done(QMessageBox::Ok);
}
