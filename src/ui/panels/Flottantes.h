#pragma once

// What the details panel and the two message-count windows share: their key
// handler, their activation handler and where they dock.

#include <QObject>
#include <QRect>

class QWidget;

namespace Panneaux {

// A retrieval or a purge is on.
bool RunEnCours();

// The shared key handler: Esc while a run is on asks it to stop; every key
// but Tab is used up (true).
bool Event_KeyDown(int key);

// The shared activation handler: unless the orderly quit has begun, no window
// is the one the Close command acts on, and the Window menu's marks follow.
void Event_Activate();

// The main (first) screen's size; the side windows keep to it.
QRect Ecran();

// Hands every key pressed in a window or in one of its controls to the
// shared key handler, so that the controls do not act on them. Tab and
// Shift-Tab go on moving the focus.
class FiltreTouches : public QObject
{
public:
    // Watches `fenetre` and every widget inside it now.
    explicit FiltreTouches(QWidget *fenetre);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

} // namespace Panneaux
