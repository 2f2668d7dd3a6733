#pragma once
// The formats of the workbook writer: each distinct cell style becomes one libxlsxwriter format.

#include "TbsExcel.h"

#include <xlsxwriter.h>

/// Identifies equal styles, so that the workbook holds each format once.
QString ChaveEstiloPlanilha(const TbsExcel::Estilo& e);
/// Adds to the workbook the format of a cell style.
lxw_format* CriarFormatoPlanilha(lxw_workbook* livro, const TbsExcel::Estilo& e);
