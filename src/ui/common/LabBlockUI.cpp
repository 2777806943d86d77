/*
 * Builds a window's overlay labels and the set that holds them. The set's constructor makes
 * element 0 in the window's content. Its Open handler adds element 1 over element 0's rectangle
 * and blanks both captions. Elements are held through guarded pointers, so Element returns null
 * for an index past the end or for a label that has been destroyed.
 */
#include "ui/common/LabBlockUI.h"

#include "platform/UiServices.h"

#include <QMouseEvent>

namespace {

const QString kErreur = QStringLiteral("Error !\nPlease contact the authors.\n");

} // namespace

LabBlockUI::LabBlockUI(QWidget *fenetre, int index) : QLabel(fenetre), m_index(index)
{
    setObjectName(index == 0 ? QStringLiteral("LabBlockUI") : QStringLiteral("LabBlockUI%1").arg(index));
    setText(QStringLiteral("UI"));
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("color: #FF0000;"));
    setGeometry(0, 0, 16, 16);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void LabBlockUI::mousePressEvent(QMouseEvent *e)
{
    platform::Ui().Beep();
    // The press is ignored, so Qt offers it to the parent widget.
    e->ignore();
}

EnsembleLabBlockUI::EnsembleLabBlockUI(QWidget *fenetre) : m_fenetre(fenetre)
{
    m_elements.append(new LabBlockUI(fenetre, 0));
}

void EnsembleLabBlockUI::LabBlockUI_Open()
{
    LabBlockUI *premier = Element(0);
    if (!premier)
        return;
    // Element 1 is built only while it is absent, so a second call adds nothing; the error box for
    // a foreign parent does not stop it being built.
    if (!Element(1)) {
        if (premier->parentWidget() != m_fenetre)
            platform::Ui().PlainMessage(kErreur + QStringLiteral("LabBlockUI, LabBlockUI(0).Parent is not Nil"));
        auto *second = new LabBlockUI(m_fenetre, 1);
        second->setGeometry(premier->geometry());
        second->setText(QStringLiteral(" "));
        premier->setText(QStringLiteral(" "));
        m_elements.append(second);
    } else if (Element(2)) {
        platform::Ui().PlainMessage(kErreur + QStringLiteral("LabBlockUI, LabBlockUI(2) is not Nil"));
    }
}

LabBlockUI *EnsembleLabBlockUI::Element(int index) const
{
    return index >= 0 && index < m_elements.size() ? m_elements.at(index).data() : nullptr;
}
