# Sources of the restore half of the archive engine, shared with the fuzz build (fuzz/).
set(MEDIRIX_FONTES_RESTAURACAO
  TiposArquivo.h
  MensagensArquivo.cpp MensagensArquivo.h
  FormatoArquivo.cpp FormatoArquivo.h
  CaminhosRestauracao.cpp CaminhosRestauracao.h
  GravacaoSegura.cpp GravacaoSegura.h
  PedacosZlib.h DescompressorPedaco.cpp
  TbsBackupRestauracao.cpp TbsBackupRestauracao.h
  ArquivoAnexado.cpp ArquivoAnexado.h
)
