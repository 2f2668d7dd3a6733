#pragma once
// The check of the registration windows' real-number fields: only a number a person could have typed there.

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

/// A real-number field and its caption.
struct CampoNumerico {
    QLineEdit* campo;
    QString legenda;
};

/// Says which field holds a text that is not a number ("12,5%", "1e309") and gives it the focus; true then.
/// Empty fields are the required-field check's.
bool CampoNumericoRecusado(QWidget* janela, const QList<CampoNumerico>& campos);
