#include "AcoesBarra.h"

#include "Icones.h"

#include <QAction>
#include <QIcon>
#include <QWidget>

QAction* CriarAcaoBarra(QWidget* dono, const char* nome, const QString& texto, const char* icone,
                        QStyle::StandardPixmap reserva)
{
    QIcon figura = IconeComando(QLatin1String(icone));
    if (figura.isNull())
        figura = dono->style()->standardIcon(reserva);
    auto* a = new QAction(figura, texto, dono);
    a->setObjectName(QLatin1String(nome));
    return a;
}
