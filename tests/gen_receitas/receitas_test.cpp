// PAREC, REC and ARC: updates of the revenue estimate, revenue collected and
// reversals of collected revenue, each code with its sources of funds.

#include "support/gerador.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sicom;

namespace {

// Entity 1 (organ "02") and the chamber, entity 2 (organ "01"). Revenue
// records of entity 1: the IPTU in two sources (1, 2), the ISSQN under two
// codes and names of one nature (3, 4), the FPM (5) with its deduction '95'
// (6), the ICMS deduction '97' (8), a code registered without a name (9), an
// extra-budget record of the IPTU's court code (11) and a code whose name
// holds ";" and a line break (12), the fees under a dotted court code (13);
// the chamber's IPTU (10) and a chamber record of the IPTU's court code whose
// code has no name in the table (14).
// January: updates of the estimate; February: collections; March: reversals.
// PAREC and REC give each revenue one nature and deduction identifier.
void preparaReceitas(const test::Instalacao& inst)
{
    db::Connection c = inst.conecta();
    const char* sql[] = {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '1')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.02.00', 'IPTU')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.05.00', 'IMPOSTO SOBRE SERVIÇOS')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.05.00.01', 'ISS RETIDO')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.05.00.02', 'ISS PRÓPRIO')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1721.01.02', 'FPM')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9517.21.01.02', 'DEDUÇÃO FPM')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9717.22.01.01', 'DEDUÇÃO ICMS')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1990.99.00', NULL)",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1325.01.00', 'RENDIMENTOS;' || ASCII_CHAR(10) || 'APLICAÇÕES')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1122.90.00', 'TAXAS')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (1, 1, '1112.02.00', '11120200', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (2, 1, '1112.02.00', '11120200', 'N', 1, '01')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (3, 1, '1113.05.00.01', '11130500', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (4, 1, '1113.05.00.02', '11130500', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (5, 1, '1721.01.02', '17210102', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (6, 1, '9517.21.01.02', '9517210102', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (8, 1, '9717.22.01.01', '9717220101', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (9, 1, '1990.99.00', '19909900', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (10, 2, '1112.02.00', '11120200', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (11, 1, '1112.02.00', '11120200', 'S', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (12, 1, '1325.01.00', '13250100', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (13, 1, '1122.90.00', '1122.90.00', 'N', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES (14, 2, '1112.02.90', '11120200', 'N', 1, '00')",

        // January: the IPTU raised by 1,000.00 and 500.00 (two sources) and
        // lowered by 300.00; the ISSQN raised under both its codes; the FPM's
        // deduction raised, the ICMS's lowered; the chamber's IPTU.
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (1, 1, '2015-01-10', 1000.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (2, 2, '2015-01-12', 500.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (3, 1, '2015-01-20', -300.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (4, 3, '2015-01-21', 50.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (5, 4, '2015-01-21', 70.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (6, 6, '2015-01-22', 100.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (7, 8, '2015-01-22', -200.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (8, 12, '2015-01-30', 10.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (9, 10, '2015-01-30', 999.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (10, 1, '2015-02-01', 77.00)",
        "INSERT INTO RECALP (CODIGO, FICHA, DTLAN, VALOR) VALUES (11, 13, '2015-01-30', 40.00)",

        // February: the IPTU in two sources, the ISSQN, the FPM with its
        // deduction of 50.00, the ICMS's deduction without a link to its
        // revenue, the fees, the code without name, the chamber and an
        // extra-budget receipt.
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 1, NULL, '2015-02-02', 100.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (2, 2, NULL, '2015-02-03', 40.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (3, 3, NULL, '2015-02-04', 20.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (4, 5, NULL, '2015-02-10', 250.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (5, 6, 5, '2015-02-10', -50.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (6, 9, NULL, '2015-02-27', 30.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (7, 10, NULL, '2015-02-27', 60.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (8, 11, NULL, '2015-02-27', 70.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (9, 8, NULL, '2015-02-11', -20.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (10, 13, NULL, '2015-02-12', 15.00)",

        // March: the IPTU reversed in both sources, the ISSQN under both its
        // codes, a deduction code reversed without a link, the code without
        // name; a collection and a deduction's share, which are no reversals.
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (20, 1, NULL, '2015-03-02', -80.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (21, 2, NULL, '2015-03-03', -20.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (22, 1, NULL, '2015-03-04', 500.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (23, 6, 5, '2015-03-05', -60.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (24, 8, NULL, '2015-03-06', -40.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (25, 3, NULL, '2015-03-09', -7.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (26, 4, NULL, '2015-03-09', -3.00)",
        "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (27, 9, NULL, '2015-03-31', -5.00)",
    };
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));
}

struct Caso {
    const char* arquivo;
    int mes;
    int entidade;
    std::vector<const char*> linhas;
    std::vector<int> errosNaLinha;   // line of each "no name" error
};

TEST(AcompMensReceitas, EstimateCollectionsAndReversalsPerCodeAndSource)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    preparaReceitas(inst);

    const Caso casos[] = {
        {"PAREC", 1, 1,
         {
             // By reduced code. The IPTU raised by 1,000.00 and 500.00 in two
             // sources, and lowered (kind '2') by 300.00, positive.
             "10;11120200100;02;2; ;11120200;1;IPTU;1500,00;",
             "11;11120200100;100;1000,00;",
             "11;11120200100;101;500,00;",
             "10;11120200200;02;2; ;11120200;2;IPTU;300,00;",
             "11;11120200200;100;300,00;",
             // Two codes of one nature: one parent, the first name in order.
             "10;11130500100;02;2; ;11130500;1;ISS PRÓPRIO;120,00;",
             "11;11130500100;100;120,00;",
             // A dotted court code: the nature is all its digits.
             "10;11229000100;02;2; ;11229000;1;TAXAS;40,00;",
             "11;11229000100;100;40,00;",
             // The name's ";" and line break do not split the line.
             "10;13250100100;02;2; ;13250100;1;RENDIMENTOS, APLICAÇÕES;10,00;",
             "11;13250100100;100;10,00;",
             // A raised deduction lowers the revenue: kind '2'; its nature is
             // the revenue it reduces, as REC has it.
             "10;17210102295;02;1;95;17210102;2;DEDUÇÃO FPM;100,00;",
             "11;17210102295;100;100,00;",
             // A lowered '97' deduction is kind '1' and identifier '95'.
             "10;17220101195;02;1;95;17220101;1;DEDUÇÃO ICMS;200,00;",
             "11;17220101195;100;200,00;",
         },
         {}},
        {"PAREC", 1, 2,
         {"10;11120200100;01;2; ;11120200;1;IPTU;999,00;", "11;11120200100;100;999,00;"},
         {}},
        {"REC", 2, 1,
         {
             // The chamber's record without name does not take the IPTU's.
             "10;11120200;02;2; ;11120200;IPTU;140,00;",
             "11;11120200;100;100,00;",
             "11;11120200;101;40,00;",
             // The court's name: the first of the codes of the nature.
             "10;11130500;02;2; ;11130500;IMPOSTO SOBRE SERVIÇOS;20,00;",
             "11;11130500;100;20,00;",
             // A dotted court code, by its digits.
             "10;11229000;02;2; ;11229000;TAXAS;15,00;",
             "11;11229000;100;15,00;",
             "10;17210102;02;2; ;17210102;FPM;250,00;",
             "11;17210102;100;250,00;",
             // Without name: logged, written.
             "10;19909900;02;2; ;19909900; ;30,00;",
             "11;19909900;100;30,00;",
             // The deduction collected as -50.00: positive, its digits, the FPM's nature.
             "10;9517210102;02;1;95;17210102;DEDUÇÃO FPM;50,00;",
             "11;9517210102;100;50,00;",
             // A '97' deduction: identifier '95', as in PAREC; its nature
             // from its own code, with or without a link to its revenue.
             "10;9717220101;02;1;95;17220101;DEDUÇÃO ICMS;20,00;",
             "11;9717220101;100;20,00;",
         },
         {10}},
        {"REC", 2, 2, {"10;11120200;01;2; ;11120200;IPTU;60,00;", "11;11120200;100;60,00;"}, {}},
        {"ARC", 3, 1,
         {
             "20;02;11120200;2; ;11120200;IPTU;100,00;",
             "21;11120200;100;80,00;",
             "21;11120200;101;20,00;",
             "20;02;11130500;2; ;11130500;ISS PRÓPRIO;10,00;",
             "21;11130500;100;10,00;",
             "20;02;19909900;2; ;19909900; ;5,00;",
             "21;19909900;100;5,00;",
             // A deduction code reversed without a link: its source positive too;
             // its nature that of the revenue it reduces, as REC and PAREC give it.
             "20;02;9717220101;2; ;17220101;DEDUÇÃO ICMS;40,00;",
             "21;9717220101;100;40,00;",
         },
         {6}},
        {"PAREC", 4, 1, {"99;"}, {}},
        {"REC", 4, 1, {"99;"}, {}},
        // Positive collections and a deduction linked to its revenue are no
        // reversals; the '97' deduction without a link is, as in March.
        {"ARC", 2, 1, {"20;02;9717220101;2; ;17220101;DEDUÇÃO ICMS;20,00;", "21;9717220101;100;20,00;"}, {}},
        {"ARC", 1, 1, {"99;"}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.arquivo) + " mês " + std::to_string(caso.mes) + " entidade " + std::to_string(caso.entidade));
        const test::SaidaGerador s = test::geraArquivo(inst, QString::fromLatin1(caso.arquivo), caso.mes, caso.entidade);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        QStringList esperadas;
        for (const char* l : caso.linhas)
            esperadas << QString::fromUtf8(l);
        EXPECT_EQ(s.linhas.join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString());
        ASSERT_EQ(s.log.size(), caso.errosNaLinha.size());
        for (std::size_t i = 0; i < s.log.size(); ++i) {
            EXPECT_EQ(s.log[i].STATUS, QStringLiteral("ERRO"));
            EXPECT_EQ(s.log[i].TIPOARQUIVO, QStringLiteral("ESPECIFICACAO DA RECEITA CONFORME TABELA DO TCE-MG"));
            EXPECT_EQ(s.log[i].DESCRICAO, QStringLiteral("NÃO INFORMADO."));
            EXPECT_EQ(s.log[i].RESOLVER, QStringLiteral("INFORMAR EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS."));
            EXPECT_EQ(s.log[i].REGISTRO, caso.errosNaLinha[i]);
        }
    }
}

} // namespace
