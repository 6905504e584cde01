#pragma once
// The registers the procurement tests share, and short ways to add a
// process with its planned items, bids and awards.

#include "support/gerador.h"

#include <gtest/gtest.h>

namespace sicom::test {

void executa(db::Connection& c, const QStringList& sqls);

// Entity 2 (a chamber, court code '1'); expense records 10 (entity 1, unit
// 02.05, 3.3.90.30, source 102) and 20 (entity 2, unit 01.01); cost centres
// 1 (entity 1, 02.02.03) and 2 (entity 2); catalogue items 001.001,
// 001.002, 002.001 with unit L or RESMA; suppliers F1, F2, F6, F7 (CNPJ),
// F3 (CPF) and F9 (no document kind); persons S1, S2, S3 (CPF).
void cadastrosLicitacao(db::Connection& c);

// A complete process of entity `empresa` with its CADLICITACAO row (same
// number); `extras` adds "COLUMN = value" pairs as a column list and a value
// list ("NUMPRO, DTREAL", "'7', '2015-02-02'").
void processo(db::Connection& c, int numlic, int empresa, const QString& proclic, const QString& licit,
              const QString& dthom, const QString& colunas = {}, const QString& valores = {});

// A planned item paid by expense record `ficha`, asked by cost centre `ccusto`.
void itemPlanejado(db::Connection& c, int numlic, int item, const QString& cadpro, int ficha, int ccusto,
                   const QString& lote = {});

// A bid of `codif` for item `item` in session `sessao`.
void lance(db::Connection& c, int numlic, int sessao, const QString& codif, int item, const QString& lote = {});

// Item `item` awarded to `codif` in session `sessao` (its bid is written
// too), in CADPRO and CADPRO_FINAL; `subem` '1' when it stands.
void adjudica(db::Connection& c, int numlic, int item, const QString& cadpro, const QString& codif, const QString& vaun1,
              const QString& quan1, const QString& lote = {}, int sessao = 2, const QString& subem = QStringLiteral("1"));

// A text padded with blanks to `n` characters (the "SE" fields).
QString pad(const QString& texto, int n);

// A line of fields as the writer renders it: an empty field becomes a blank.
QString linha(const QStringList& campos);

// The lines of a record type ("12") of a written file.
QStringList doTipo(const SaidaGerador& s, const QString& tipo);

struct ErroEsperado {
    int linha;
    QString campo, problema, resolver;
};
// The run's log holds exactly these errors of `arquivo`, in order.
void confereErros(const SaidaGerador& s, const QString& arquivo, const std::vector<ErroEsperado>& esperado);

} // namespace sicom::test
