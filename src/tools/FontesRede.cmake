# Document centre (listing, accounts, e-mail over SMTP) and the version update check (HTTP), over libcurl.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
list(APPEND FONTES_TOOLS
  RedeCurl.cpp RedeCurl.h
  EnvioEmail.cpp EnvioEmail.h
  ContasEmail.cpp ContasEmail.h
  DocumentosPasta.cpp DocumentosPasta.h
  ClienteHttp.cpp ClienteHttp.h
  AtualizacaoVersao.cpp AtualizacaoVersao.h
)
list(APPEND FONTES_TOOLS_LIBS PkgConfig::CURL)
