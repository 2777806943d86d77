/*
 * Sounds the system beep and shows plain message boxes that open without blocking; while the box
 * in m_box is visible, PlainMessage adds new texts to it.
 */
#include "core/QtUiServices.h"

#include <QApplication>
#include <QMessageBox>

void QtUiServices::Beep()
{
    QApplication::beep();
}

void QtUiServices::PlainMessage(const QString &text)
{
    // m_box turns null once the box closes, since WA_DeleteOnClose deletes it and QPointer tracks
    // that deletion.
    if (m_box && m_box->isVisible()) {
        m_box->setText(m_box->text() + QStringLiteral("\n\n") + text);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setObjectName(QStringLiteral("PlainMessageBox"));
    m_box = box;
    box->open();
}
