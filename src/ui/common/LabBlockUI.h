#pragma once

// The input-blocking overlay label every window carries: a set of labels of
// which element 0 is built with the window, last among its controls (16 × 16
// at its top-left corner, "UI" in red, centred, hidden), and element 1
// ("LabBlockUI1", the caption one blank) is added by the set's Open handler
// over the same rectangle, with element 0's caption made one blank too.
// Nothing ever shows either element; a click on one beeps and goes no
// further.

#include <QLabel>
#include <QList>
#include <QPointer>

class LabBlockUI : public QLabel
{
    Q_OBJECT
public:
    LabBlockUI(QWidget *fenetre, int index);
    int Index() const { return m_index; }

protected:
    // LabBlockUI_MouseDown: a beep; the click is not handled.
    void mousePressEvent(QMouseEvent *e) override;

private:
    int m_index;
};

class EnsembleLabBlockUI
{
public:
    // Element 0, in `fenetre` (the window's content).
    explicit EnsembleLabBlockUI(QWidget *fenetre);

    // LabBlockUI_Open: element 1, once; the internal error boxes when
    // element 0 lies inside another control or a third element exists.
    void LabBlockUI_Open();

    // The element of that index, or none.
    LabBlockUI *Element(int index) const;

private:
    QWidget *m_fenetre;
    QList<QPointer<LabBlockUI>> m_elements;
};
