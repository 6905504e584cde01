// MTFIS, RFIS, MTBIARREC and PERC of the planning instruments: the annexes
// of the guidelines law and the tendered-purchases percentage.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Only the instrument type and file name are passed; this file's tests need no parameter changes.
test::SaidaGerador gera(const test::Instalacao& inst, const char* arquivo)
{
    return test::geraArquivoDoTipo(inst, InstrumentosPlanejamento, QString::fromUtf8(arquivo));
}

// One MTFIS line: the year, then the eight targets of each kind.
std::string linhaMetas(int ano, std::vector<const char*> correntes, std::vector<const char*> constantes,
                       std::vector<const char*> pib)
{
    // Pads each list to eight entries, so a test lists only the leading targets. For example,
    // `linhaMetas(2015, {}, {}, {})` gives "2015;" followed by sixteen "0,00;" and eight "0,000;".
    correntes.resize(8, "0,00");
    constantes.resize(8, "0,00");
    pib.resize(8, "0,000");
    std::string l = std::to_string(ano) + ";";
    // Field order is all current amounts, then all constant amounts, then all percentages. Every
    // value, the last included, ends with ';'.
    for (const auto* lista : {&correntes, &constantes, &pib})
        for (const char* v : *lista)
            l += std::string(v) + ";";
    return l;
}

TEST(InstrPlanMTFIS, ThreeYearsOfTheEightTargets)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();

    // No target yet: still the three lines, all zero.
    test::SaidaGerador s = gera(inst, "MTFIS");
    // Even with an empty LDO_META, the file still has one line per year from 2015 to 2017.
    EXPECT_EQ(test::comoTexto(s.linhas),
              (std::vector<std::string>{linhaMetas(2015, {}, {}, {}), linhaMetas(2016, {}, {}, {}), linhaMetas(2017, {}, {}, {})}));

    // Columns ending in A, B and C go to the 2015, 2016 and 2017 lines, and COD picks the position
    // among the eight targets. For example, row 1's VCRRB 2000 is the first current amount of
    // 2016, and VCRRC -50.5 becomes "-50,50" in 2017.
    test::insere(c, "insert into LDO_META (COD, VCRRA, VCSTA, VPIBA, VCRRB, VCSTB, VPIBB, VCRRC, VCSTC, VPIBC) values ", {
        "(1, 29200000, 27950000.5, 1.672, 2000, 1900, 0.0125, -50.5, 0, null)",
        "(2, 7, 7, 0.007, 7, 7, 0.007, 7, 7, 0.007)",   // replaced by the next row of its code
        "(2, 2, 2, 12.3456, 2, 2, 0.002, 2, 2, 0.002)",
        "(3, 3, 3, 0.003, 3, 3, 0.003, 3, 3, 0.003)",
        "(4, 4, 4, 0.004, 4, 4, 0.004, 4, 4, 0.004)",
        "(9, 9, 9, 0.009, 9, 9, 0.009, 9, 9, 0.009)",   // no target of the file
    });
    // Rounding can be traced in the expected lines: 12.3456 becomes "12,346", 0.0125 becomes
    // "0,013", and a null percentage becomes "0,000".
    s = gera(inst, "MTFIS");
    // Each value as stored: amounts with 2 decimals, percentages with 3 (a
    // real "1,672 %" fits the field of 7).
    EXPECT_EQ(test::comoTexto(s.linhas),
              (std::vector<std::string>{
                  linhaMetas(2015, {"29200000,00", "2,00", "3,00", "4,00"}, {"27950000,50", "2,00", "3,00", "4,00"},
                             {"1,672", "12,346", "0,003", "0,004"}),
                  linhaMetas(2016, {"2000,00", "2,00", "3,00", "4,00"}, {"1900,00", "2,00", "3,00", "4,00"},
                             {"0,013", "0,002", "0,003", "0,004"}),
                  linhaMetas(2017, {"-50,50", "2,00", "3,00", "4,00"}, {"0,00", "2,00", "3,00", "4,00"},
                             {"0,000", "0,002", "0,003", "0,004"}),
              }));
    // Neither the duplicated code 2 nor the unknown code 9 produces a log message.
    EXPECT_TRUE(s.log.empty());
}

TEST(InstrPlanRFIS, RisksNumberedInTheOrderRead)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // An empty LDO_RISCOS still yields a file, with the single line "99;".
    EXPECT_EQ(test::comoTexto(gera(inst, "RFIS").linhas), std::vector<std::string>{"99;"});

    test::insere(c, "insert into LDO_RISCOS (COD, DESC1, VANO1, DESC2, VANO2) values ", {
        "(1, 'FRUSTRAÇÃO DA ARRECADAÇÃO DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS', 250000, 'LIMITAÇÃO DE EMPENHO', 250000)",
        "(2, 'DEMANDAS' || ascii_char(10) || 'JUDICIAIS', 80000.5, 'RESERVA DE CONTINGÊNCIA', 80000.5)",
        "(3, null, null, null, null)",
    });
    // Each risk gives a 10 record from DESC1/VANO1 and an 11 record from DESC2/VANO2. The code is
    // zero-padded to 15 digits and the 11 record's sequence to 6. DESC1 is cut at 50 characters,
    // ending at "PARTICIPAÇÃO", and the line break becomes a space. A null row gives " " and 0,00.
    const test::SaidaGerador s = gera(inst, "RFIS");
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{
                                             "10;000000000000001;02;2015;10;FRUSTRAÇÃO DA ARRECADAÇÃO DO FUNDO DE PARTICIPAÇÃO;250000,00;",
                                             "11;000000000000001;000001;LIMITAÇÃO DE EMPENHO;250000,00;",
                                             "10;000000000000002;02;2015;10;DEMANDAS JUDICIAIS;80000,50;",
                                             "11;000000000000002;000002;RESERVA DE CONTINGÊNCIA;80000,50;",
                                             "10;000000000000003;02;2015;10; ;0,00;",
                                             "11;000000000000003;000003; ;0,00;",
                                         }));
}

TEST(InstrPlanMTBIARREC, EachMonthsForecastOnce)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // With no forecasts, the line still has six zero fields.
    EXPECT_EQ(test::comoTexto(gera(inst, "MTBIARREC").linhas), std::vector<std::string>{"0,00;0,00;0,00;0,00;0,00;0,00;"});

    c.execute(QStringLiteral("insert into PREREC (CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, "
                             "VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) values "
                             "('1112.02.00.01', 1000, 1000, 1500, 1500, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000)"));
    // A revenue with months never filled in.
    c.execute(QStringLiteral("insert into PREREC (CODRE, VJANEIRO, VDEZEMBRO) values ('1721.01.02.01', 10.5, 99.99)"));
    // The property tax is split over two budget records.
    c.execute(QStringLiteral("insert into RECORC (FICHA, EMPRESA, CODRE, TOTOR) values (1, 1, '1112.02.00.01', 15000)"));
    c.execute(QStringLiteral("insert into RECORC (FICHA, EMPRESA, CODRE, TOTOR) values (2, 1, '1112.02.00.01', 5000)"));
    c.execute(QStringLiteral("insert into RECORC (FICHA, EMPRESA, CODRE, TOTOR) values (3, 1, '1721.01.02.01', 110.49)"));
    // Each field adds two months of PREREC. For example, the first is 1000 + 1000 + 10.5 = 2010,50
    // and the last is 2000 + 2000 + 99.99 = 4099,99, with months left null counted as zero.
    // Neither RECORC's two records of one revenue nor its TOTOR values change the sums.
    EXPECT_EQ(test::comoTexto(gera(inst, "MTBIARREC").linhas),
              std::vector<std::string>{"2010,50;3000,00;4000,00;4000,00;4000,00;4099,99;"});
}

TEST(InstrPlanPERC, ThePercentageOfTheMunicipality)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    c.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, TIPO, CONTEMPLA_MG, PERC_MG) values (2, 'CÂMARA', 2, '2', 9)"));
    c.execute(QStringLiteral("update TABEMPRESA set CONTEMPLA_MG = '1', PERC_MG = 2.5 where EMPRESA = 1"));
    test::SaidaGerador s = gera(inst, "PERC");
    // Only entity 1's line is written; the chamber's '2' and 9 appear nowhere.
    EXPECT_EQ(test::comoTexto(s.linhas), std::vector<std::string>{"1;2,50;"});
    EXPECT_TRUE(s.log.empty());

    c.execute(QStringLiteral("update TABEMPRESA set CONTEMPLA_MG = null, PERC_MG = null where EMPRESA = 1"));
    s = gera(inst, "PERC");
    // A null CONTEMPLA_MG leaves the first field empty, not " ". A null PERC_MG becomes 0,00, and
    // each logs one message.
    EXPECT_EQ(test::comoTexto(s.linhas), std::vector<std::string>{";0,00;"});
    EXPECT_EQ(test::textosDoLog(s),
              (std::vector<std::string>{
                  "CONTEMPLA PERCENTUAL | NÃO INFORMADO. | INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE > "
                  "CAMPO \"ENTIDADE CONTEMPLOU...\" . ENTIDADE: PREFEITURA",
                  "PERCENTUAL ESTABELECIDO | NÃO INFORMADO. | INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE > "
                  "CAMPO \"PERCENTUAL ESTABELECIDO\" . ENTIDADE: PREFEITURA",
              }));
}

} // namespace
