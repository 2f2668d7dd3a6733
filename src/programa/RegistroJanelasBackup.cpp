// The backup windows: "Backup / Restore (Avançada)" and "Backup / Restore (Simplificada)".

#include "RegistroJanelas.h"

#include "ModuloDados.h"
#include "Tf2QXBackup.h"
#include "TfBackupRestore.h"
#include "TfMain.h"

#include <QTimer>

void RegistrarJanelasBackup(TfMain& principal)
{
    TfMain* w = &principal;
    // After a restore that changed a table, the index rebuild runs once the restoring window has returned.
    auto indexar = [w] { QTimer::singleShot(0, w, [w] { w->Executar(Comando::IndexarTabelas); }); };
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::BackupSimplificado), [indexar] {
        auto* janela = new TfBackupRestore(*dmApf);
        janela->AoReestruturar = indexar;
        return janela;
    });
    principal.DefinirFabrica(TfMain::ChaveJanela(Comando::BackupAvancado), [indexar] {
        auto* janela = new Tf2QXBackup(*dmApf);
        janela->AoReestruturar = indexar;
        return janela;
    });
}
