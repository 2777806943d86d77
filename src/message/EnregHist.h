#pragma once

// The history record `EnregHist` of one removed message: labelled lines, the
// body as far as it was loaded, and the closing line of 89 "*". Every line
// ends with CR LF.

#include "message/FicheMess.h"

#include <QString>

// The closing line of every record, without its line end.
QString SepHist();

// The record of a message: `de` and `objet` are the list row's "De" and
// "Objet" cells, `dateLongue` its date as the long form with time.
//
// The history is read by a person: every control character of the message
// (NUL included) is written as a blank; the body keeps its line ends and tabs.
//
// The history file is trimmed record by record at lines of exactly 89 "*";
// a body line that is exactly such a line gets one blank after it here, so
// that it can never be taken for the end of a record.
QString ConstruireEnregHist(const FicheMess &fiche, const QString &de, const QString &objet,
                            const QString &dateLongue);

// The body with every line of exactly 89 "*" followed by one blank.
QString ProtegeSepHist(const QString &corps);
