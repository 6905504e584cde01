/*
 * Seeds a procurement test database with shared registers and builds processes, planned items,
 * bids and awards, one statement at a time, through db::Connection::execute. The later helpers
 * take codes that cadastrosLicitacao inserts, such as expense record 10, cost centre 1 or supplier
 * F1. adjudica builds on lance, writing the bid before the award rows. The remaining helpers check
 * generator output: doTipo picks the written lines of a record type, linha and pad build expected
 * lines in the writer's form, and confereErros matches the run's log against a list of expected
 * errors.
 */
#include "support/licitacoes.h"

namespace sicom::test {

void executa(db::Connection& c, const QStringList& sqls)
{
    // Statements run in the order given.
    for (const QString& sql : sqls)
        c.execute(sql);
}

void cadastrosLicitacao(db::Connection& c)
{
    // The F6 trade name holds a line feed built with ASCII_CHAR(10), and F9 has a NULL document.
    // This gives tests a text with an embedded newline and a supplier without a document.
    executa(c, {
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '1')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
                       "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONGRUPO, FONCODIGO) "
                       "VALUES (10, 1, 'N', '02', '02', '05', '020205', '10', '301', '0008', '2008', '3', '3', '90', '30', 1, '02')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
                       "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONGRUPO, FONCODIGO) "
                       "VALUES (20, 2, 'N', '01', '01', '01', '010101', '01', '031', '0001', '2001', '3', '3', '90', '39', 1, '00')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC) VALUES ('3', '3', '90', '30', '00', '3.3.90.30.00')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC) VALUES ('3', '3', '90', '39', '00', '3.3.90.39.00')"),
        QStringLiteral("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, PODER, ORGAO, UNIDADE) VALUES (1, 1, '02', '02', '03')"),
        QStringLiteral("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, PODER, ORGAO, UNIDADE) VALUES (2, 2, '01', '01', '01')"),
        QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('L', 'LITRO', '12')"),
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, DTAINSERE) VALUES ('001.001', 'GASOLINA COMUM', 'L', '2012-01-01')"),
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, DTAINSERE) VALUES ('001.002', 'ÓLEO DIESEL S10', 'L', '2012-01-01')"),
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, DTAINSERE) VALUES ('002.001', 'PAPEL A4', 'RESMA', '2012-01-01')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, NOM_FANT, INEST, UF) "
                       "VALUES ('F1', 'POSTO CENTRAL LTDA', '01', '11.222.333/0001-81', 'POSTO CENTRAL', '062.123.456.0078', 'MG')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, UF) VALUES ('F2', 'COMERCIAL ALVORADA LTDA', '01', '22.333.444/0001-81', 'MG')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, UF) VALUES ('F3', 'JOSÉ DA SILVA', '02', '123.456.789-09', 'MG')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, NOM_FANT, UF) "
                       "VALUES ('F6', 'CONSTRUTORA ALFA LTDA', '01', '66.777.888/0001-81', 'CONSTRUTORA ' || ASCII_CHAR(10) || 'ALFA', 'GO')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, NOM_FANT, UF) "
                       "VALUES ('F7', 'PAPELARIA BETA LTDA', '01', '77.888.999/0001-81', 'PAPELARIA BETA', 'MG')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F9', 'FOLHA DE PAGAMENTO', '03', NULL)"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('S1', 'ANA SOUZA', '02', '111.444.777-35')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('S2', 'PEDRO LIMA', '02', '222.555.888-46')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('S3', 'CARLOS DIAS', '02', '333.666.999-57')"),
    });
}

void processo(db::Connection& c, int numlic, int empresa, const QString& proclic, const QString& licit, const QString& dthom,
              const QString& colunas, const QString& valores)
{
    // %1 and %2 receive ", " plus colunas or valores only when these are non-empty, so the
    // defaults leave just COMP = '3'. For example, "NUMPRO, DTREAL" and "'7', '2015-02-02'" give
    // "..., COMP, NUMPRO, DTREAL) VALUES (?, ?, ?, ?, ?, '3', '7', '2015-02-02')". The values are
    // spliced in as SQL text and must be written as literals. dthom is parsed as an ISO date.
    c.execute(QStringLiteral("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT, DTHOM, COMP%1) VALUES (?, ?, ?, ?, ?, '3'%2)")
                  .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas,
                       valores.isEmpty() ? QString() : QStringLiteral(", ") + valores),
              {numlic, empresa, proclic, licit, QDate::fromString(dthom, Qt::ISODate)});
    // NLICITACAO is numlic + 100; for example, process 5 gets row 105.
    c.execute(QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, PROCLIC) VALUES (?, ?, ?)"), {numlic + 100, numlic, proclic});
}

void itemPlanejado(db::Connection& c, int numlic, int item, const QString& cadpro, int ficha, int ccusto, const QString& lote)
{
    // ITEM_AG repeats the item number; the average price of 3.4560 and the quantity of 100 are the
    // same for every planned item.
    c.execute(QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, FICHA, ITEM_AG, CODCCUSTO, LOTELIC, VAMED1, QUAN1) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 3.4560, 100)"),
              {numlic, item, cadpro, ficha, item, ccusto, lote.isEmpty() ? db::Param() : db::Param(lote)});
}

void lance(db::Connection& c, int numlic, int sessao, const QString& codif, int item, const QString& lote)
{
    // Every bid has a unit value of 1.
    c.execute(QStringLiteral("INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, LOTELIC, VAUN1) VALUES (?, ?, ?, ?, ?, 1)"),
              {numlic, sessao, codif, item, lote.isEmpty() ? db::Param() : db::Param(lote)});
}

void adjudica(db::Connection& c, int numlic, int item, const QString& cadpro, const QString& codif, const QString& vaun1,
              const QString& quan1, const QString& lote, int sessao, const QString& subem)
{
    // The bid comes first, with the same session and lot as the award.
    lance(c, numlic, sessao, codif, item, lote);
    // The same award row goes into both tables.
    for (const char* tabela : {"CADPRO", "CADPRO_FINAL"})
        c.execute(QStringLiteral("INSERT INTO %1 (NUMLIC, ITEM, ITEMP, CADPRO, CODIF, ULT_SESSAO, SUBEM) VALUES (?, ?, ?, ?, ?, ?, ?)")
                      .arg(QLatin1String(tabela)),
                  {numlic, item, item, cadpro, codif, sessao, subem});
    // Only CADPRO gets the prices. The database computes VATO1 from the NUMERIC(15,4) casts; for
    // example, '3.4560' and '100' give 345.6. vaun1 and quan1 are bound twice because each
    // placeholder takes its own parameter.
    c.execute(QStringLiteral("UPDATE CADPRO SET VAUN1 = CAST(? AS NUMERIC(15,4)), QUAN1 = CAST(? AS NUMERIC(15,4)), "
                             "VATO1 = CAST(? AS NUMERIC(15,4)) * CAST(? AS NUMERIC(15,4)) "
                             "WHERE NUMLIC = ? AND ITEM = ? AND CODIF = ?"),
              {vaun1, quan1, vaun1, quan1, numlic, item, codif});
}

QString pad(const QString& texto, int n)
{
    // Truncation is on: pad("ABC", 5) is "ABC  " and pad("ABCDEF", 3) is "ABC".
    return texto.leftJustified(n, QLatin1Char(' '), true);
}

QString linha(const QStringList& campos)
{
    QStringList c = campos;
    // Every empty field becomes one blank, as the writer renders it.
    for (QString& campo : c)
        if (campo.isEmpty())
            campo = QStringLiteral(" ");
    // The fields are joined with ';' and end with a trailing ';'; for example, {"10", "", "X"}
    // gives "10; ;X;".
    return c.join(u';') + QLatin1Char(';');
}

QStringList doTipo(const SaidaGerador& s, const QString& tipo)
{
    QStringList v;
    for (const QString& l : s.linhas)
        if (l.startsWith(tipo + QLatin1Char(';')))
            v << l;
    return v;
}

void confereErros(const SaidaGerador& s, const QString& arquivo, const std::vector<ErroEsperado>& esperado)
{
    std::vector<LogEntry> erros;
    // Only the entries of this file are kept, in log order.
    for (const LogEntry& l : s.log)
        if (l.ARQUIVO == arquivo)
            erros.push_back(l);
    // ASSERT_EQ leaves the function when the counts differ, which keeps the indexing below in
    // range.
    ASSERT_EQ(erros.size(), esperado.size()) << arquivo.toStdString();
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        const std::string ctx = arquivo.toStdString() + " #" + std::to_string(i);
        // Each entry must have STATUS "ERRO"; REGISTRO is compared with linha and TIPOARQUIVO with
        // campo.
        EXPECT_EQ(erros[i].STATUS.toStdString(), "ERRO") << ctx;
        EXPECT_EQ(erros[i].REGISTRO, esperado[i].linha) << ctx;
        EXPECT_EQ(erros[i].TIPOARQUIVO.toStdString(), esperado[i].campo.toStdString()) << ctx;
        EXPECT_EQ(erros[i].DESCRICAO.toStdString(), esperado[i].problema.toStdString()) << ctx;
        EXPECT_EQ(erros[i].RESOLVER.toStdString(), esperado[i].resolver.toStdString()) << ctx;
    }
}

} // namespace sicom::test
