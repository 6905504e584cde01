// UOC, PRO and AMP of the planning instruments: budget units, programmes
// and actions with their allocations.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Every test here generates through this helper, which fixes the planning-instruments type and
// turns the file name from UTF-8 into a QString.
test::SaidaGerador gera(const test::Instalacao& inst, const char* arquivo)
{
    return test::geraArquivoDoTipo(inst, InstrumentosPlanejamento, QString::fromUtf8(arquivo));
}

TEST(InstrPlanUOC, UnitsOfTheBudgetRecordsWithTheirFundKind)
{
    // Each test builds its installation in its own temporary directory.
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // Entity 2 exists so that allocation 7, the chamber's, makes unit 020205 appear a second time.
    // A unit gets one line per entity that uses it, not one per allocation: fichas 1 and 2 give
    // 02001 only once.
    c.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values (2, 'CÂMARA MUNICIPAL', 2, '1')"));
    // Each unit covers one case. The line break in 020201's name becomes a space, which leaves two
    // spaces. A CODAUDESP that is null or '5' writes 99. 020207 has no name, so it writes a blank
    // and is logged. 020208 has only extra-budget allocations and 020209 has none, so neither is
    // written.
    test::insere(c, "insert into TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODAUDESP) values ", {
        "('020201', '02', '02', '01', 'GABINETE DO ' || ascii_char(10) || 'PREFEITO', null)",
        "('020205', '02', '02', '05', 'FUNDO MUNICIPAL DE SAÚDE', '1')",
        "('020206', '02', '02', '06', 'FUNDO DE OBRAS', '5')",
        "('020207', '02', '02', '07', null, '4')",
        "('020208', '02', '02', '08', 'SECRETARIA DE AGRICULTURA', '2')",   // extra-budget records only
        "('020209', '02', '02', '09', 'SECRETARIA SEM FICHAS', '3')",
    });
    // EXTRA 'S' on ficha 6 keeps 020208 out. The unit code joins the organ with the unit widened
    // to three digits: '02' and '05' give 02005.
    test::insere(c, "insert into DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) values ",
                 {"(1, 1, 'N', '02', '02', '01')", "(2, 1, 'N', '02', '02', '01')", "(3, 1, 'N', '02', '02', '05')",
                  "(4, 1, 'N', '02', '02', '06')", "(5, 1, 'N', '02', '02', '07')", "(6, 1, 'S', '02', '02', '08')",
                  "(7, 2, 'N', '02', '02', '05')"});

    const test::SaidaGerador s = gera(inst, "UOC");
    // A unit used by two entities is listed for each; a fund kind outside 1 to 4 is "99".
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{
                                             "02;02001;99;GABINETE DO  PREFEITO;2;",
                                             "02;02005;01;FUNDO MUNICIPAL DE SAÚDE;2;",
                                             "02;02005;01;FUNDO MUNICIPAL DE SAÚDE;2;",
                                             "02;02006;99;FUNDO DE OBRAS;2;",
                                             "02;02007;04; ;2;",
                                         }));
    // Only the missing name is logged. The null and out-of-range fund kinds are written as 99
    // without any log entry.
    EXPECT_EQ(test::textosDoLog(s), std::vector<std::string>{
                                        "DESCRIÇÃO DA UNIDADE ORÇAMENTÁRIA | NÃO INFORMADO. | INFORMAR PARA 02.02007 EM: MÓDULO "
                                        "ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE."});
}

// The plan of the fixture: two programmes, four actions, allocations of two
// entities (one changed after the plan) and an action without any.
void plano(db::Connection& c)
{
    // The chamber owns allocation 3. PRO adds its amounts into programme 0005, and AMP reports its
    // unit 01001 as absent from UOC.
    c.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values (2, 'CÂMARA MUNICIPAL', 2, '1')"));
    c.execute(QStringLiteral("insert into TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) values "
                             "('0005', 'ENSINO FUNDAMENTAL', 'GARANTIR O ACESSO' || ascii_char(10) || 'AO ENSINO')"));
    // Programme 0010 has neither name nor objective, so PRO writes blanks and logs both.
    c.execute(QStringLiteral("insert into TABPROGRAMA (PROGRAMA) values ('0010')"));
    // One four-year plan runs from 2014 to 2017. META1..4 and ANO1..4 of each action are its years
    // in order.
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM, LEI, TIPO_LANC) values (1, 'PPA', 2014, 2017, '1850', 'NV')"));
    c.execute(QStringLiteral("insert into PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA) values (1, 1, '0005')"));
    c.execute(QStringLiteral("insert into PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA) values (2, 1, '0010')"));
    // 2005 and 2099 have an indicator and a unit. 1003 has neither, so AMP uses its name as the
    // product and UNIDADE as the unit. 2100 lacks a name and is logged. 2099 and 2100 have no
    // PPA_ACOES row.
    test::insere(c, "insert into TABPROJATIV (PROJATIV, NOME, INDICADOR, UNIDADE) values ", {
        "('2005', 'MANUTENÇÃO DO ENSINO FUNDAMENTAL', 'ALUNO ATENDIDO', 'ALUNO')",
        "('1003', 'PAVIMENTAÇÃO DE' || ascii_char(10) || 'VIAS', null, null)",
        "('2099', 'ESTUDOS E PROJETOS', 'PROJETO ELABORADO', 'UN')",
        "('2100', null, null, 'UN')",
    });
    // In AMP the AL row of 2005, with the same entity and unit, is added to its OR row: year 3 is
    // 1200 + 200.50 = 1400.50 and goal 3 is 120 + 10 = 130. PRO totals each programme across
    // entities, so programme 0005's year 1 is 1000 + 0 + 50 = 1050.
    test::insere(c, "insert into PPA_ACOES (CODIGO, CODPROG, PROJATIV, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, "
                    "SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) values ", {
        "(1, 1, '2005', 1, '02', '02', '04', '12', '361', 'OR', 100, 110, 120, 130, 1000, 1100, 1200, 1300)",
        "(2, 1, '2005', 1, '02', '02', '04', '12', '361', 'AL', 0, 0, 10, 10, 0, 0, 200.50, 300)",
        "(3, 1, '2005', 2, '01', '01', '01', '12', '361', 'OR', 5, 5, 5, 5, 50, 50, 50, 50)",
        "(4, 2, '1003', 1, '02', '02', '06', '15', '451', 'OR', 1.5, 2, 2, 2, 500000, 0, 0, 0)",
    });
    // The prefeitura's units of the budget; the chamber's unit is not one.
    test::insere(c, "insert into TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) values ",
                 {"('020204', '02', '02', '04', 'SECRETARIA DE EDUCAÇÃO')", "('020206', '02', '02', '06', 'SECRETARIA DE OBRAS')"});
    // Entity 1 has allocations only for units 04 and 06, so UOC would write 02004 and 02006 but
    // not the chamber's 01001.
    test::insere(c, "insert into DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) values ",
                 {"(1, 1, 'N', '02', '02', '04')", "(2, 1, 'N', '02', '02', '06')"});
}

TEST(InstrPlanPRO, ProgrammesWithTheirTotalsPerPlanYear)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    plano(c);
    // PRO reads the fixture's plan. Figures use a decimal comma and two places, and the line break
    // in 0005's objective becomes a space.
    const test::SaidaGerador s = gera(inst, "PRO");
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{
                                             "0005;ENSINO FUNDAMENTAL;GARANTIR O ACESSO AO ENSINO;1050,00;1150,00;1450,50;1650,00;",
                                             "0010; ; ;500000,00;0,00;0,00;0,00;",
                                         }));
    EXPECT_EQ(test::textosDoLog(s),
              (std::vector<std::string>{"NOME DO PROGRAMA | NÃO INFORMADO. | INFORMAR EM: MÓDULO PPA - PPA - PROGRAMAS.",
                                        "OBJETIVO DO PROGRAMA | NÃO INFORMADO. | INFORMAR EM: MÓDULO PPA - PPA - PROGRAMAS."}));
}

TEST(InstrPlanAMP, ActionsWithTheirAllocations)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    plano(c);
    // Records 10 follow action code, so 1003 comes first although its programme is 0010. Each
    // record 10 is followed by its records 12, with the chamber's unit 01001 before 02004. The
    // first field of each record 12 is 02 even for the chamber's organ 01. The log then names
    // action 2100 and unit 01001.
    const test::SaidaGerador s = gera(inst, "AMP");
    EXPECT_EQ(test::comoTexto(s.linhas),
              (std::vector<std::string>{
                  // Without indicator the product is the purpose; without a unit, "UNIDADE".
                  "10;2;1003;PAVIMENTAÇÃO DE VIAS;PAVIMENTAÇÃO DE VIAS;PAVIMENTAÇÃO DE VIAS;UNIDADE;",
                  "12;02;02006;15;451;0010;1003; ;1,50;2,00;2,00;2,00;500000,00;0,00;0,00;0,00;",
                  // Two entities: two records 12, both with the remittance's organ.
                  "10;2;2005;MANUTENÇÃO DO ENSINO FUNDAMENTAL;MANUTENÇÃO DO ENSINO FUNDAMENTAL;ALUNO ATENDIDO;ALUNO;",
                  "12;02;01001;12;361;0005;2005; ;5,00;5,00;5,00;5,00;50,00;50,00;50,00;50,00;",
                  "12;02;02004;12;361;0005;2005; ;100,00;110,00;130,00;140,00;1000,00;1100,00;1400,50;1600,00;",
                  // No allocation: the action alone.
                  "10;2;2099;ESTUDOS E PROJETOS;ESTUDOS E PROJETOS;PROJETO ELABORADO;UN;",
                  "10;2;2100; ; ; ;UN;",
              }));
    // The chamber's allocation names a unit UOC does not write.
    EXPECT_EQ(test::textosDoLog(s), (std::vector<std::string>{
                                        "NOME DA AÇÃO | NÃO INFORMADO. | INFORMAR EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - "
                                        "FUNCIONAL PROGRAMÁTICA - AÇÃO. Nº Ação (Projeto Ativ.) : 2100",
                                        "UNIDADE ORÇAMENTÁRIA 01001 | NÃO CONSTA DO ARQUIVO UOC. AÇÃO: 2005 | VERIFICAR EM: MÓDULO "
                                        "ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE."}));
}

} // namespace
