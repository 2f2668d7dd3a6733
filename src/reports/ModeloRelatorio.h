#pragma once
// Report templates: Mustache over HTML, one file per report in the Reports folder. The page header
// ("_Cabecalho.html") and footer ("_Rodape.html") are templates of the same folder, and any "_Nome.html" there
// can be included as the partial {{> _Nome}}.

#include "DadosRelatorios.h"

#include <QString>
#include <functional>
#include <stdexcept>

/// The break opportunity (a zero-width space) the report puts into long words of its rows; the exports that
/// copy text remove it.
inline constexpr char16_t QuebraOpcional = u'\u200B';

/// A template that is missing or cannot be read; the message is for the user.
class ErroRelatorio : public std::runtime_error {
public:
    explicit ErroRelatorio(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromUtf8(what()); }
};

struct RelatorioRenderizado {
    QString corpo;     ///< the whole HTML page of the report
    QString cabecalho; ///< HTML drawn at the top of every page
    /// HTML of the footer of page `pagina` of `paginas`.
    std::function<QString(int pagina, int paginas)> rodape;
};

/// Throws ErroRelatorio when the report's template file is missing.
void ExigirModelo(const QString& pastaRelatorios, const QString& modelo);
/// Renders a report's template with its variables and data set. Throws ErroRelatorio when the template is missing
/// or broken. Values are HTML-escaped by the template engine.
RelatorioRenderizado RenderizarRelatorio(const QString& pastaRelatorios, const QString& modelo,
                                         const DadosRelatorio& dados);
