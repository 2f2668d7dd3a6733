// Entry point of every test program: a Qt application object (offscreen when
// no platform is set) around the GoogleTest run.

#include "FiltroMensagensQt.h"
#include "VigiaModais.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    InstalarFiltroMensagensQt();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Medirix"));
    VigiarJanelasModais();
    return RUN_ALL_TESTS();
}
