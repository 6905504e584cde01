// IDE, INCPRO, INCAMP and IUOC of the programme inclusion.

#include "support/gerador.h"

#include <gtest/gtest.h>

#include <map>

using namespace sicom;

namespace {

// Generates one file of the InclusaoProgramas kind for month 2, for entity 1 unless another is
// given.
test::SaidaGerador gera(const test::Instalacao& inst, const char* arquivo, int entidade = 1)
{
    return test::geraArquivoDoTipo(inst, InclusaoProgramas, QString::fromUtf8(arquivo), 2, entidade);
}

TEST(IncluProgIDE, OnlyTheMunicipalityIdentifiesTheInclusion)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // Entity 2 is a TIPO 2 organ; only the municipality, entity 1, gets an IDE line in this kind
    // of remittance.
    c.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values (2, 'CÂMARA MUNICIPAL', 2, '1')"));

    // The run's date in the eight digits of the generation date.
    test::SaidaGerador s = gera(inst, "IDE");
    EXPECT_EQ(s.resultado.estado, ResultadoExecucao::Sucesso) << s.resultado.mensagem.text.toStdString();
    EXPECT_EQ(test::comoTexto(s.linhas), std::vector<std::string>{"01338;18301002000186;02;02;2015;02;05022015; ;"});

    // For entity 2 the file is still created but left empty, and the log records it as a file
    // without data.
    s = gera(inst, "IDE", 2);
    EXPECT_TRUE(s.existe);
    EXPECT_TRUE(s.linhas.isEmpty());
    EXPECT_TRUE(test::logDeArquivoSemDados(s));
}

// Programme lines: code, name, objective, four yearly goals, then the number, date and publication
// date of the plan law.
TEST(IncluProgINCPRO, IncludedAndAlteredProgrammes)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // Law 1 is the plan (NV, 2014 to 2017) whose number and dates every line carries, 1850,
    // 28112013 and 02122013; law 2 is an alteration (AL) whose own number 1911 never appears.
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM, LEI, DTLEI, DTPUBL, TIPO_LANC) values "
                             "(1, 'PPA', 2014, 2017, '1850', '2013-11-28', '2013-12-02', 'NV')"));
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, TIPO_LANC) values "
                             "(2, 'ALT', '1911', '2015-02-10', '2015-02-12', 'AL')"));
    // Programme 0010's objective holds a line feed (ascii_char(10)) and 0014's name has
    // surrounding blanks; the output turns the feed into one space and trims the name.
    test::insere(c, "insert into TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) values ", {
        "('0005', 'ENSINO FUNDAMENTAL', 'GARANTIR O ACESSO AO ENSINO')",
        "('0010', 'INFRAESTRUTURA URBANA', 'MANTER E AMPLIAR' || ascii_char(10) || 'A PAVIMENTAÇÃO')",
        "('0014', '  CIDADE LIMPA  ', 'IMPLANTAR A COLETA SELETIVA')",
    });
    // 0005 and 0010 are original (OR) and 0014 is included (IN); 0005 is neither included nor
    // altered and gets no line.
    c.execute(QStringLiteral("insert into PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA, TIPO_LANC) values (1, 1, '0005', 'OR')"));
    c.execute(QStringLiteral("insert into PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA, TIPO_LANC) values (2, 1, '0010', 'OR')"));
    c.execute(QStringLiteral("insert into PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA, TIPO_LANC) values (3, 1, '0014', 'IN')"));
    c.execute(QStringLiteral("insert into PPA_METAS (CODPROG, CODLEI, ANO1, ANO2, ANO3, ANO4) values (1, 1, 9, 9, 9, 9)"));
    // Goals go out with two decimals and a decimal comma: 4000.5 becomes 4000,50 and 0 becomes
    // 0,00.
    c.execute(QStringLiteral("insert into PPA_METAS (CODPROG, CODLEI, ANO1, ANO2, ANO3, ANO4) values (2, 1, 1000, 2000, 3000, 4000.5)"));
    c.execute(QStringLiteral("insert into PPA_METAS (CODPROG, CODLEI, ANO1, ANO2, ANO3, ANO4) values (3, 1, 0, 85000, 85000, 85000)"));
    // The included programme is also changed by the alteration law.
    c.execute(QStringLiteral("insert into PPA_PROGALT (CODPROG, CODLEI) values (2, 2)"));
    // 0014 is both included and altered, so the expected output lists its line twice, before and
    // after 0010's.
    c.execute(QStringLiteral("insert into PPA_PROGALT (CODPROG, CODLEI) values (3, 2)"));

    const test::SaidaGerador s = gera(inst, "INCPRO");
    const std::string cidadeLimpa = "0014;CIDADE LIMPA;IMPLANTAR A COLETA SELETIVA;0,00;85000,00;85000,00;85000,00;1850;28112013;02122013;";
    EXPECT_EQ(test::comoTexto(s.linhas),
              (std::vector<std::string>{
                  cidadeLimpa,
                  "0010;INFRAESTRUTURA URBANA;MANTER E AMPLIAR A PAVIMENTAÇÃO;1000,00;2000,00;3000,00;4000,50;1850;28112013;02122013;",
                  cidadeLimpa,
              }));
    EXPECT_TRUE(s.log.empty());
}

TEST(IncluProgINCAMP, ActionsOfTheIncludedProgrammes)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // Only 0014 is included (IN); the actions of 0005, an original programme, give no lines.
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM, LEI, TIPO_LANC) values (1, 'PPA', 2014, 2017, '1850', 'NV')"));
    c.execute(QStringLiteral("insert into TABPROGRAMA (PROGRAMA, NOME) values ('0005', 'ENSINO FUNDAMENTAL')"));
    c.execute(QStringLiteral("insert into TABPROGRAMA (PROGRAMA, NOME) values ('0014', 'CIDADE LIMPA')"));
    c.execute(QStringLiteral("insert into PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA, TIPO_LANC) values (1, 1, '0005', 'OR')"));
    c.execute(QStringLiteral("insert into PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA, TIPO_LANC) values (3, 1, '0014', 'IN')"));
    test::insere(c, "insert into TABPROJATIV (PROJATIV, NOME, INDICADOR, UNIDADE) values ", {
        "('2005', 'MANUTENÇÃO DO ENSINO FUNDAMENTAL', 'ALUNO ATENDIDO', 'ALUNO')",
        "('2014', 'IMPLANTAÇÃO DA COLETA' || ascii_char(10) || 'SELETIVA', null, null)",
        "('1014', 'CONSTRUÇÃO DO GALPÃO DE TRIAGEM', 'GALPÃO CONSTRUÍDO', 'UN')",
    });
    // Actions 2 and 3 share programme 0014 and action 2014: the AL row 3 is added to the OR row 2,
    // so goals 100+10 give 110,00 and values 85000+5000 give 90000,00, all in one record 12.
    test::insere(c, "insert into PPA_ACOES (CODIGO, CODPROG, PROJATIV, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, "
                    "SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) values ", {
        "(1, 1, '2005', 1, '02', '02', '04', '12', '361', 'OR', 100, 100, 100, 100, 1000, 1000, 1000, 1000)",
        "(2, 3, '2014', 1, '02', '02', '06', '17', '512', 'OR', 0, 100, 100, 100, 0, 85000, 85000, 85000)",
        "(3, 3, '2014', 1, '02', '02', '06', '17', '512', 'AL', 0, 0, 10, 10, 0, 0, 5000, 5000)",
        "(4, 3, '1014', 1, '02', '02', '06', '17', '512', 'OR', 1, 0, 0, 0, 150000, 0, 0, 0)",
    });

    // The units of the budget: the cleaning service's; the sorting shed's
    // allocation names one UOC does not write.
    c.execute(QStringLiteral("update PPA_ACOES set UNIDADE = '07' where CODIGO = 4"));
    // Unit 06 has a TABUNIDADE row and an allocation, so action 2014 reports unit 02006 without a
    // log entry; action 1014, moved to unit 07, has neither and is logged.
    c.execute(QStringLiteral("insert into TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) values ('020206', '02', '02', '06', 'LIMPEZA URBANA')"));
    c.execute(QStringLiteral("insert into DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) values (1, 1, 'N', '02', '02', '06')"));

    const test::SaidaGerador s = gera(inst, "INCAMP");
    // The unit is the allocation's; an action without indicator nor unit of
    // measure takes its description and "UNIDADE"; the sub-action is a blank
    // in a digit field.
    EXPECT_EQ(test::comoTexto(s.linhas),
              (std::vector<std::string>{
                  "10;2;2014;IMPLANTAÇÃO DA COLETA SELETIVA;IMPLANTAÇÃO DA COLETA SELETIVA; ;UNIDADE;",
                  "12;02;02006;17;512;0014;2014; ;0,00;100,00;110,00;110,00;0,00;85000,00;90000,00;90000,00;",
                  "10;2;1014;CONSTRUÇÃO DO GALPÃO DE TRIAGEM;GALPÃO CONSTRUÍDO; ;UN;",
                  "12;02;02007;17;512;0014;1014; ;1,00;0,00;0,00;0,00;150000,00;0,00;0,00;0,00;",
              }));
    // Each log entry reads as its fields joined by " | "; the unit 02007 entry names the action
    // and where to register the unit.
    EXPECT_EQ(test::textosDoLog(s), std::vector<std::string>{
                                        "UNIDADE ORÇAMENTÁRIA 02007 | NÃO CONSTA DOS ARQUIVOS UOC E IUOC. AÇÃO: 1014 | VERIFICAR EM: "
                                        "MÓDULO ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE."});

    // AMP sends each action's allocations with the same units.
    const test::SaidaGerador amp = test::geraArquivoDoTipo(inst, InstrumentosPlanejamento, QStringLiteral("AMP"));
    // Maps each action (field 6) of the record 12 lines of programme 0014 (field 5) to the unit
    // fields (field 2) of those lines, concatenated with trailing blanks; fields count from 0.
    auto unidades = [](const QStringList& linhas) {
        std::map<std::string, std::string> u;   // action -> unit of its records 12
        for (const QString& l : linhas)
            if (l.startsWith(QLatin1String("12;")) && l.section(QLatin1Char(';'), 5, 5) == QLatin1String("0014"))
                u[l.section(QLatin1Char(';'), 6, 6).toStdString()] += l.section(QLatin1Char(';'), 2, 2).toStdString() + " ";
        return u;
    };
    // INCAMP must send each action of 0014 with the same units as the AMP file of the planning
    // remittance built from the same rows.
    EXPECT_EQ(unidades(s.linhas), unidades(amp.linhas));
    // Two actions, 2014 and 1014, so the comparison above cannot pass on two empty maps.
    EXPECT_EQ(unidades(s.linhas).size(), 2u);
}

TEST(IncluProgIUOC, UnitsUsedOutsideTheBudget)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // Entities of TIPO 8, 11 and 6 whose CODAUDESP becomes the first field of each IUOC line: '5'
    // gives 05, '9' gives 09, and 'X1', not a number, gives 00 with a log entry.
    test::insere(c, "insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values ",
                 {"(3, 'INSTITUTO DE PREVIDÊNCIA', 8, '5')", "(4, 'CONSÓRCIO', 11, 'X1')", "(5, 'FUNDAÇÃO', 6, '9')"});
    // Each unit with the fund kind it runs (1 to 4), whatever its entity's.
    test::insere(c, "insert into TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODAUDESP) values ", {
        "('020201', '02', '02', '01', 'GABINETE DO PREFEITO', null)",
        "('020209', '02', '02', '09', 'FUNDO DA CRIANÇA E DO ADOLESCENTE', '4')",
        "('020210', '02', '02', '10', 'INSTITUTO DE PREVIDÊNCIA', '1')",
        "('020211', '02', '02', '11', null, '3')",
        "('020212', '02', '02', '12', 'SECRETARIA DE ESPORTES', null)",
        "('020213', '02', '02', '13', 'FUNDAÇÃO CULTURAL', '2')",
        "('020214', '02', '02', '14', 'SECRETARIA DE CULTURA', null)",
    });
    // Allocations tie each unit to an entity; unit 12's is EXTRA 'S' and unit 01 is in the budget
    // below, so neither gets a line, while units of entity 1 take its organ code 02.
    test::insere(c, "insert into DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) values ",
                 {"(1, 1, 'N', '02', '02', '01')", "(2, 1, 'N', '02', '02', '09')", "(3, 3, 'N', '02', '02', '10')",
                  "(4, 4, 'N', '02', '02', '11')", "(5, 1, 'S', '02', '02', '12')", "(6, 5, 'N', '02', '02', '13')",
                  "(7, 1, 'N', '02', '02', '14')"});
    // The budget holds the cabinet: organ 02, unit 01.
    c.execute(QStringLiteral("insert into DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, DOTAC) values (1, 1, '02', '01', '00', 1000)"));

    // Each line holds the allocating entity's organ code, the unit as 02009 for unit 09, the
    // unit's CODAUDESP in two digits, and its name, a blank when NULL as for unit 11.
    const test::SaidaGerador s = gera(inst, "IUOC");
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{
                                             "02;02009;04;FUNDO DA CRIANÇA E DO ADOLESCENTE;2;",
                                             "05;02010;01;INSTITUTO DE PREVIDÊNCIA;2;",
                                             "00;02011;03; ;2;",
                                             "09;02013;02;FUNDAÇÃO CULTURAL;2;",
                                             // A unit that runs no fund: "99", as in UOC.
                                             "02;02014;99;SECRETARIA DE CULTURA;2;",
                                         }));
    // Two entries, in this order: the non-numeric organ code of entity 4, and the missing
    // description of unit 11, addressed as 02.02011.
    EXPECT_EQ(test::textosDoLog(s),
              (std::vector<std::string>{
                  "CÓDIGO DO ÓRGÃO DA UNIDADE 02011 | O CÓDIGO DO ÓRGÃO DA ENTIDADE 4 - CONSÓRCIO (\"X1\") NÃO É UM NÚMERO. "
                  "GRAVADO COMO 00. | INFORMAR EM: MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA "
                  "ENTIDADE. ENTIDADE:  CONSÓRCIO",
                  "DESCRIÇÃO DA UNIDADE ORÇAMENTÁRIA | NÃO INFORMADO. | INFORMAR PARA 02.02011 EM: MÓDULO ORÇAMENTO - DESPESA - "
                  "TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE.",
              }));
}

} // namespace
