#pragma once
// The filter of a list of one project's rows (functions, links): the codes of
// the application and the project reach the query as bound values.

#include <QString>

class FiltroPesquisa;

/// Replaces the filter with `texto` (program text that opens the where part, e.g. " where CO_APLICATIVO is not
/// null ") restricted to the
/// rows whose CO_APLICATIVO and CO_PROJETO equal the codes; an empty code lists no rows at all.
void RestringirAoProjeto(FiltroPesquisa& filtro, const QString& texto, const QString& aplicativo,
                         const QString& projeto);
