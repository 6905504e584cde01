// RSP: the commitments carried over from earlier years and their reductions.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Carried-over commitments of the prefeitura (organ 02), on records 701
// (processed, source 200), 702 (unprocessed, source 201) and 703
// (unprocessed, no source):
//   2010 nº 15, former unit 0205, creditor with a CNPJ;
//   2012 nº 154, split over 701 (600,00) and 702 (400,00), sub-unit 01,
//     creditor with a CPF;
//   2013 nº 154, the same number, creditor without document (type 03);
//   2014 nº 9 on the record without source;
//   2011 nº 77 without creditor, which the inventory leaves out.
// Nothing moves in January and February. In March: reductions of 80,00 of
// 2012 nº 154 (its unprocessed part), 50,00 of 2013 nº 154, 100,00 of 2014
// nº 9 and 30,00 of 2011 nº 77; and the annulment of an ordinary
// commitment of the year, which is no carried-over one.
void insereRestos(db::Connection& c)
{
    const char* const sql[] = {
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F1', 'COMERCIAL ALFA LTDA', '01', '11.222.333/0001-81')",
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F2', 'JOSE DA SILVA', '02', '529.982.247-25')",
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F3', 'FOLHA DE PAGAMENTO', '03', NULL)",

        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FONGRUPO, FONCODIGO, BALCO, RPROC) "
        "VALUES (701, 1, 'S', '02', '02', '02', 2, '00', '321110100', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FONGRUPO, FONCODIGO, BALCO, RPROC) "
        "VALUES (702, 1, 'S', '02', '02', '02', 2, '01', '321120100', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FONGRUPO, FONCODIGO, BALCO, RPROC) "
        "VALUES (703, 1, 'S', '02', '02', '06', NULL, NULL, '321120100', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FONGRUPO, FONCODIGO, BALCO) "
        "VALUES (705, 1, 'N', '02', '02', '02', 1, '00', '622110000')",

        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (1, 15, 701, '2010-11-23', 'EX', 1000, 'F1', 2010, '020500', '10.301.0008.2008', '3.3.90.30.09')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (2, 154, 701, '2012-03-14', 'EX', 600, 'F2', 2012, '020201', '04.122.0002.2002', '3.3.90.39.05')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (3, 154, 702, '2012-03-14', 'EX', 400, 'F2', 2012, '020201', '04.122.0002.2002', '3.3.90.39.05')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (4, 154, 702, '2013-02-07', 'EX', 250, 'F3', 2013, '020400', '12.361.0005.2005', '3.3.90.30.07')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (5, 9, 703, '2014-10-06', 'EX', 500, 'F1', 2014, '020600', '15.451.0010.2010', '3.3.90.30.24')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (6, 77, 701, '2011-08-01', 'EX', 300, NULL, 2011, '020200', '04.122.0002.2002', '3.3.90.30.16')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (7, 31, 705, '2015-01-20', 'OR', 900, 'F1')",

        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (10, 3, 154, 702, '2015-03-05', 'AN', -80, 'F2', 2012, '020201', '04.122.0002.2002', '3.3.90.39.05')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (11, 4, 154, 702, '2015-03-10', 'AN', -50, 'F3', 2013, '020400', '12.361.0005.2005', '3.3.90.30.07')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (12, 5, 9, 703, '2015-03-12', 'AN', -100, 'F1', 2014, '020600', '15.451.0010.2010', '3.3.90.30.24')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) "
        "VALUES (13, 6, 77, 701, '2015-03-15', 'AN', -30, NULL, 2011, '020200', '04.122.0002.2002', '3.3.90.30.16')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (14, 7, 31, 705, '2015-03-16', 'AN', -90, 'F1')",
    };
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));
}

TEST(AcompMensRSP, InventoryInJanuaryAndTheMonthsReductions)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    insereRestos(c);

    struct Caso {
        int mes;
        std::vector<const char*> linhas;
        std::vector<test::EntradaEsperada> log;
    } casos[] = {
        // The inventory without movements: records 10, 11 and 12 only. The
        // former classification goes for 2010 and 2012, the creditor for
        // commitments before 2013; the sub-unit lengthens the unit; the
        // source of funds missing is written blank and logged.
        {1,
         {
             "10;2010000015;02;02005;02005;15;2010;23112010;103010008200833903009;1000,00;1000,00;0,00;",
             "11;2010000015;200;1000,00;1000,00;0,00;",
             "12;2010000015;2;11222333000181;",
             "10;2012000154;02;02002001;02002001;154;2012;14032012;041220002200233903905;1000,00;600,00;400,00;",
             "11;2012000154;200;600,00;600,00;0,00;",
             "11;2012000154;201;400,00;0,00;400,00;",
             "12;2012000154;1;52998224725;",
             "10;2013000154;02;02004;02004;154;2013;07022013; ;250,00;0,00;250,00;",
             "11;2013000154;201;250,00;0,00;250,00;",
             "10;2014000009;02;02006;02006;9;2014;06102014; ;500,00;0,00;500,00;",
             "11;2014000009; ;500,00;0,00;500,00;",
         },
         {{"A FONTE DE RECURSO DO EMPENHO: 9", "NÃO INFORMADO.", 11}}},
        // No reduction in the month: "99", whatever the inventory holds.
        {2, {"99;"}, {}},
        // Each reduction under the commitment of its number and year, as a
        // positive amount with the classification of every year, and with
        // the unit of the commitment's record 10, sub-unit included; the
        // reserved fields blank; the one without source is written and
        // logged; the one of a commitment out of the inventory is logged and
        // left out.
        {3,
         {
             "20;10;02;02002001;02002001;154;2012;14032012;2;1;05032015;041220002200233903905;80,00; ; ; ; ; ;",
             "21;10;201;80,00;",
             "20;11;02;02004;02004;154;2013;07022013;2;1;10032015;123610005200533903007;50,00; ; ; ; ; ;",
             "21;11;201;50,00;",
             "20;12;02;02006;02006;9;2014;06102014;2;1;12032015;154510010201033903024;100,00; ; ; ; ; ;",
             "21;12; ;100,00;",
         },
         {
             {"A FONTE DE RECURSO DO EMPENHO: 9", "NÃO INFORMADO.", 5},
             {"RESTOS A PAGAR: EMPENHO 77 DE 2011", "MOVIMENTO 13 DE 30,00 SEM O EMPENHO INSCRITO; NÃO FOI ENVIADO.", 7},
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mes);
        test::confereArquivo(test::geraArquivo(inst, QStringLiteral("RSP"), caso.mes), caso.linhas, caso.log);
    }
}

// Without carried-over commitments January holds only "99"; a month with a
// reduction of a commitment out of the inventory is written without any line.
TEST(AcompMensRSP, NothingToReport)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("RSP"), 1).linhas, QStringList{QStringLiteral("99;")});

    db::Connection c = inst.conecta();
    insereRestos(c);
    c.execute(QStringLiteral("DELETE FROM DESPES WHERE PKEMP IN (10, 11, 12)"));
    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("RSP"), 3);
    ASSERT_TRUE(s.existe);
    EXPECT_TRUE(s.linhas.isEmpty()) << s.linhas.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(s.log.size(), 2u);
    EXPECT_EQ(s.log[0].TIPOARQUIVO.toStdString(), "RESTOS A PAGAR: EMPENHO 77 DE 2011");
    EXPECT_EQ(s.log[1].TIPOARQUIVO.toStdString(), "ARQUIVO GERADO SEM NENHUMA LINHA");
}

} // namespace
