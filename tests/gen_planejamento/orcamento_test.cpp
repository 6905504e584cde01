// DSP and REC of the planning instruments: the budget's expense lines and
// revenues, their numbering in the relation table and the court's revenue
// names.

#include "format/cp1252.h"
#include "support/gerador.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>

using namespace sicom;

namespace {

test::SaidaGerador gera(const test::Instalacao& inst, const char* arquivo,
                        const std::function<void(ParametrosExecucao&)>& ajusta = {})
{
    return test::geraArquivoDoTipo(inst, InstrumentosPlanejamento, QString::fromUtf8(arquivo), 1, 1, ajusta);
}

// Rows of a query as "a|b|c" texts, in the query's order.
std::vector<std::string> linhasDe(db::Connection& c, const char* sql)
{
    std::vector<std::string> out;
    db::ResultSet rs = c.query(QString::fromUtf8(sql));
    while (rs.next()) {
        QStringList campos;
        for (int i = 0; i < rs.columnCount(); ++i)
            campos << rs[i].toText().trimmed();
        out.push_back(campos.join(QLatin1Char('|')).toStdString());
    }
    return out;
}

void despesas(db::Connection& c)
{
    test::insere(c, "insert into TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC) values ",
                 {"('3', '1', '90', '11', '00', '3.1.90.11.00')", "('3', '3', '90', '30', '00', '3.3.90.30.00')",
                  "('4', '4', '90', '52', '00', '4.4.90.52.00')"});
    test::insere(c, "insert into DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
                    "PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DOTAC, FONGRUPO, FONCODIGO) values ", {
        // Two records of one line with different sources.
        "(1, 1, '02', '04', '00', '12', '361', '0005', '2005', '3', '1', '90', '11', '00', 300000, 1, '18')",
        "(2, 1, '02', '04', '00', '12', '361', '0005', '2005', '3', '1', '90', '11', '00', 200000, 1, '01')",
        "(3, 1, '02', '01', '00', '04', '122', '0002', '2002', '3', '3', '90', '30', '00', 50000, 1, '00')",
        // A negative appropriation, with a source of two characters.
        "(4, 1, '02', '01', '00', '04', '122', '0002', '2002', '4', '4', '90', '52', '00', -1500, 1, '5')",
    });
    // The budget's units (power, organ and unit kept in PODER and ORGAO), as
    // UOC writes them.
    test::insere(c, "insert into TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) values ",
                 {"('020201', '02', '02', '01', 'GABINETE DO PREFEITO')", "('020204', '02', '02', '04', 'SECRETARIA DE EDUCAÇÃO')"});
    test::insere(c, "insert into DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) values ",
                 {"(1, 1, 'N', '02', '02', '01')", "(2, 1, 'N', '02', '02', '04')"});
}

TEST(InstrPlanDSP, ExpenseLinesNumberedByTheirKey)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    despesas(c);
    // A revenue's number stays; an old expense number goes.
    c.execute(QStringLiteral("insert into RELACIONAMENTO_TCE_I (COD, RECEITA) values (1, '1112.02.00')"));
    c.execute(QStringLiteral("insert into RELACIONAMENTO_TCE_I (COD, DESPESA) values (9, 'CHAVE ANTIGA')"));

    const std::vector<std::string> esperado{
        "10;1;02;02001;04;122;0002;2002; ;339030;50000,00;",
        "11;1;100;50000,00;",
        "10;2;02;02001;04;122;0002;2002; ;449052;-1500,00;",
        "11;2;015;-1500,00;",
        "10;3;02;02004;12;361;0005;2005; ;319011;500000,00;",
        "11;3;101;200000,00;",
        "11;3;118;300000,00;",
    };
    const char* kRelacao = "select COD, DESPESA, RECEITA from RELACIONAMENTO_TCE_I order by DESPESA nulls first, COD";
    const std::vector<std::string> relacao{"1||1112.02.00", "1|0201000412200022002339030|", "2|0201000412200022002449052|",
                                           "3|0204001236100052005319011|"};
    const char* kFichas = "select FICHA, COD_RELACIONAMENTO_TCE from DESORC order by FICHA";
    const std::vector<std::string> codigos{"1|3", "2|3", "3|1", "4|2"};
    // A second run gives the same codes.
    for (int vez = 0; vez < 2; ++vez) {
        const test::SaidaGerador s = gera(inst, "DSP");
        EXPECT_EQ(test::comoTexto(s.linhas), esperado) << vez;
        EXPECT_EQ(test::textosDoLog(s), std::vector<std::string>{"FONTE DE RECURSO | O CODIGO INFORMADO É INVÁLIDO. | "
                                                                 "INFORMAR EM: CONFIGURAÇÕES - FONTE DE RECURSOS."});
        EXPECT_EQ(linhasDe(c, kRelacao), relacao) << vez;
        EXPECT_EQ(linhasDe(c, kFichas), codigos) << vez;
    }

    // A renumbering the database refuses changes nothing and ends the run
    // with the database's error; no DSP file is left.
    c.execute(QStringLiteral("insert into DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
                             "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DOTAC, FONGRUPO, FONCODIGO) values "
                             "(5, 1, '01', '01', '00', '01', '031', '0001', '2001', '3', '1', '90', '11', '00', 100, 1, '00')"));
    c.execute(QStringLiteral("alter table DESORC add constraint CK_DESORC_TESTE check (COD_RELACIONAMENTO_TCE < 4)"));
    const test::SaidaGerador s = gera(inst, "DSP");
    EXPECT_EQ(s.resultado.estado, ResultadoExecucao::Falhou);
    EXPECT_TRUE(s.resultado.mensagem.text.contains(QStringLiteral("CK_DESORC_TESTE"))) << s.resultado.mensagem.text.toStdString();
    EXPECT_FALSE(s.existe);
    EXPECT_EQ(linhasDe(c, kRelacao), relacao);
    EXPECT_EQ(linhasDe(c, kFichas), (std::vector<std::string>{"1|3", "2|3", "3|1", "4|2", "5|"}));

    // Once the database takes it, the new line's key comes first and the
    // other lines move up.
    c.execute(QStringLiteral("alter table DESORC drop constraint CK_DESORC_TESTE"));
    EXPECT_EQ(gera(inst, "DSP").resultado.estado, ResultadoExecucao::ComErros);
    EXPECT_EQ(linhasDe(c, kFichas), (std::vector<std::string>{"1|4", "2|4", "3|2", "4|3", "5|1"}));
    EXPECT_EQ(linhasDe(c, kRelacao),
              (std::vector<std::string>{"1||1112.02.00", "1|0101000103100012001319011|", "2|0201000412200022002339030|",
                                        "3|0201000412200022002449052|", "4|0204001236100052005319011|"}));
}

// A line the file cannot complete is still written, and logged: a record
// whose nature is missing from the nature table, a unit UOC does not write.
TEST(InstrPlanDSP, IncompleteLinesAreLogged)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    despesas(c);
    test::insere(c, "insert into DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
                    "PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DOTAC, FONGRUPO, FONCODIGO) values ", {
        "(5, 1, '02', '05', '00', '10', '301', '0006', '2006', '3', '3', '90', '39', '00', 508318, 1, '02')",
        "(6, 1, '02', '05', '00', '10', '301', '0006', '2006', '3', '1', '90', '11', '00', 1000, 1, '02')",
    });

    const test::SaidaGerador s = gera(inst, "DSP");
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{
                                             "10; ;02;02005;10;301;0006;2006; ; ;508318,00;",
                                             "10;1;02;02001;04;122;0002;2002; ;339030;50000,00;",
                                             "11;1;100;50000,00;",
                                             "10;2;02;02001;04;122;0002;2002; ;449052;-1500,00;",
                                             "11;2;015;-1500,00;",
                                             "10;3;02;02004;12;361;0005;2005; ;319011;500000,00;",
                                             "11;3;101;200000,00;",
                                             "11;3;118;300000,00;",
                                             "10;4;02;02005;10;301;0006;2006; ;319011;1000,00;",
                                             "11;4;102;1000,00;",
                                         }));
    EXPECT_EQ(test::textosDoLog(s),
              (std::vector<std::string>{
                  "FONTE DE RECURSO | O CODIGO INFORMADO É INVÁLIDO. | INFORMAR EM: CONFIGURAÇÕES - FONTE DE RECURSOS.",
                  "NATUREZA DA DESPESA | NÃO ENCONTRADA NA TABELA DE NATUREZAS DA DESPESA. FICHA: 5 | "
                  "INFORMAR EM: MÓDULO ORÇAMENTO - DESPESA - FICHAS DA DESPESA.",
                  "UNIDADE ORÇAMENTÁRIA 02005 | NÃO CONSTA DO ARQUIVO UOC. FICHA: 5, 6 | "
                  "VERIFICAR EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE.",
              }));
}

// A row another user holds past the configured wait ends the run with an
// error naming the table, on screen and in the log on disk; the files the
// run had finished go with it.
TEST(InstrPlanDSP, ARowHeldByAnotherUserFailsTheRunNamingItsTable)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    QFile ini(inst.root + QStringLiteral("sicomgen.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SICOMGEN]\r\nTempoEsperaBloqueio=1\r\n");
    ini.close();
    db::Connection c = inst.conecta();
    despesas(c);
    // Another user is changing a budget record and has not saved yet.
    db::Transaction outro = c.begin();
    outro.execute(QStringLiteral("update DESORC set DOTAC = DOTAC + 1 where FICHA = 3"));

    const test::SaidaGerador s = gera(inst, "DSP", [](ParametrosExecucao& p) {
        p.arquivos = {QStringLiteral("UOC"), QStringLiteral("DSP")};
        p.zipar = true;
    });
    outro.rollback();
    const QString texto = QStringLiteral("Registro bloqueado por outro usuário em DESORC; tente novamente");
    EXPECT_EQ(s.resultado.estado, ResultadoExecucao::Falhou);
    EXPECT_EQ(s.resultado.mensagem.icon, UserMessage::Icon::Error);
    EXPECT_EQ(s.resultado.mensagem.text, texto);
    EXPECT_EQ(test::textosDoLog(s), std::vector<std::string>{
                                        "TABELA DESORC | " + texto.toStdString() +
                                        " | AGUARDAR QUE O OUTRO USUÁRIO GRAVE OU CANCELE A ALTERAÇÃO E GERAR A REMESSA NOVAMENTE."});
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].ARQUIVO, QStringLiteral("DSP"));
    QFile log(s.resultado.arquivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(texto)) << s.resultado.arquivoLog.toStdString();
    // Neither the failed file nor the one finished before it is left.
    const QString pasta = inst.root + QStringLiteral("saida/INSTR_PLAN/");
    EXPECT_FALSE(s.existe);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("UOC.CSV")));
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral("*.CSV"), QStringLiteral("*.ZIP")}, QDir::Files).isEmpty());
}

// The court's revenue table as the court's tools write it: Windows-1252, no
// encoding declared. One rubric of the fixture is missing from it.
void tabelaReceitas(const test::Instalacao& inst)
{
    QFile f(inst.root + QStringLiteral("TABDEF/MG_Receita.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(toCp1252(QStringLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\"><ROWDATA>\r\n"
        "<ROW codigo=\"1112.02.00\" descricao=\"IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA\"/>\r\n"
        "<ROW codigo=\"1721.01.00\" descricao=\"COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS; FPM\"/>\r\n"
        "<ROW codigo=\"1724.01.00\" descricao=\"TRANSFERÊNCIAS DO FUNDEB&#13;&#10;(COMPLEMENTAÇÃO)\"/>\r\n"
        "</ROWDATA></DATAPACKET>\r\n")));
}

void receitas(db::Connection& c)
{
    c.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values (2, 'CÂMARA MUNICIPAL', 2, '1')"));
    test::insere(c, "insert into RECTAB (CODRE, NOMRE, CODRE_ORIGEM) values ", {
        "('1112.02.00.01', 'IPTU', '1112.02.00')",
        "('1721.01.02.01', 'FPM', '1721.01.02')",
        "('1919.99.00.01', 'OUTRAS RECEITAS', '1919.99.00')",
        "('95.1721.01.02', 'DEDUÇÃO DO FPM PARA O FUNDEB', '951721.01.02')",
        "('97.1724.01.01', 'DEDUÇÃO DE TRANSFERÊNCIAS DO FUNDEB', '971724.01.01')",
        "('1325.00.00.01', 'RENDIMENTOS DE APLICAÇÕES', null)",
        // A court code kept without its points.
        "('1724.01.01.01', 'FUNDEB', '17240101')",
    });
    test::insere(c, "insert into RECORC (FICHA, EMPRESA, CODRE, TOTOR, FONGRUPO, FONCODIGO) values ", {
        // The property tax split over two sources.
        "(1, 1, '1112.02.00.01', 150000, 1, '00')", "(2, 1, '1112.02.00.01', 50000, 1, '01')",
        "(3, 1, '1721.01.02.01', 900000, 1, '00')",
        // Deductions are kept negative.
        "(4, 1, '95.1721.01.02', -180000, 1, '00')", "(5, 1, '97.1724.01.01', -120000, 1, '18')",
        "(6, 1, '1325.00.00.01', 1000, 1, '00')", "(7, 1, '1919.99.00.01', 500, 1, '5')",
        // The chamber's own property-tax record: its court code is the
        // prefeitura's, so the file's one record 10 of the code adds it up.
        "(9, 2, '1112.02.00.01', 7000, 1, '00')",
        "(10, 1, '1724.01.01.01', 400000, 1, '19')",
    });
    // The revenue records with the court's code in digits; the FPM's records
    // are reported under two codes.
    test::insere(c, "insert into RECDIS (FICHA, EMPRESA, CODRE, COD_TCE) values ",
                 {"(1, 1, '1112.02.00.01', '11120200')", "(4, 1, '95.1721.01.02', '9517210102')",
                  "(3, 1, '1721.01.02.01', '19199900')", "(8, 1, '1721.01.02.01', '17210102')"});
}

TEST(InstrPlanREC, RevenuesNamedAfterTheCourtsTable)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    tabelaReceitas(inst);
    db::Connection c = inst.conecta();
    receitas(c);

    test::SaidaGerador s = gera(inst, "REC");
    EXPECT_EQ(test::comoTexto(s.linhas),
              (std::vector<std::string>{
                  // No court code: no rubric and no name.
                  "10; ;02;2; ; ; ;1000,00;",
                  "11; ;100;1000,00;",
                  // One record 10 per code, both entities' forecasts and
                  // sources added up.
                  "10;000000011120200;02;2; ;11120200;IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA;207000,00;",
                  "11;000000011120200;100;157000,00;",
                  "11;000000011120200;101;50000,00;",
                  "10;000000017210102;02;2; ;17210102;COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS, FPM;900000,00;",
                  "11;000000017210102;100;900000,00;",
                  // A code without points is named after its digits.
                  "10;000000017240101;02;2; ;17240101;TRANSFERÊNCIAS DO FUNDEB (COMPLEMENTAÇÃO);400000,00;",
                  "11;000000017240101;119;400000,00;",
                  "10;000000019199900;02;2; ;19199900; ;500,00;",
                  "11;000000019199900;015;500,00;",
                  // Deductions: the whole rubric after the prefix, absolute values, 97 sent as 95.
                  "10;000009517210102;02;1;95;17210102;COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS, FPM;180000,00;",
                  "11;000009517210102;100;180000,00;",
                  "10;000009717240101;02;1;95;17240101;TRANSFERÊNCIAS DO FUNDEB (COMPLEMENTAÇÃO);120000,00;",
                  "11;000009717240101;118;120000,00;",
              }));
    EXPECT_EQ(test::textosDoLog(s),
              (std::vector<std::string>{
                  "CÓDIGO DA RECEITA | NÃO RELACIONADA COM O CÓDIGO DA RECEITA DO TCE-MG. FICHA: | "
                  "INFORMAR EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS.",
                  "NOME DA RECEITA | NÃO INFORMADO. | INFORMAR EM: MÓDULO ORÇAMENTO - RECEITA - TABELA.",
                  "NOME DA RECEITA | NÃO INFORMADO. | INFORMAR EM: MÓDULO ORÇAMENTO - RECEITA - TABELA.",
                  "FONTE DE RECURSO | INFORMADO É INVALIDO. | INFORMAR EM CONFIGURAÇÕES - FONTE DE RECURSOS",
              }));

    // One number per court code (by its digits), and each budgeted revenue
    // takes the lowest number of its records' court codes.
    EXPECT_EQ(linhasDe(c, "select COD, RECEITA from RELACIONAMENTO_TCE_I order by COD"),
              (std::vector<std::string>{"1|1112.02.00", "2|1721.01.02", "3|17240101", "4|1919.99.00", "5|951721.01.02",
                                        "6|971724.01.01"}));
    EXPECT_EQ(linhasDe(c, "select FICHA, COD_RELACIONAMENTO_TCE from RECORC order by FICHA"),
              (std::vector<std::string>{"1|1", "2|1", "3|2", "4|5", "5|", "6|", "7|", "9|1", "10|"}));

    // The test environment's organ.
    s = gera(inst, "REC", [](ParametrosExecucao& p) { p.ambienteTeste = true; });
    EXPECT_EQ(s.linhas.value(0), QStringLiteral("10; ;01;2; ; ; ;1000,00;"));
}

TEST(InstrPlanREC, WithoutTheCourtsTableTheRunStops)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    receitas(c);
    // A REC file of an earlier run: the failed run leaves the folder as it
    // was, never a half-written file under that name.
    const QString anterior = inst.root + QStringLiteral("saida/INSTR_PLAN/REC.CSV");
    QDir().mkpath(inst.root + QStringLiteral("saida/INSTR_PLAN"));
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10;antigo;\r\n");
    f.close();

    const test::SaidaGerador s = gera(inst, "REC");
    EXPECT_EQ(s.resultado.estado, ResultadoExecucao::Falhou);
    const QString caminho = inst.root + QStringLiteral("TABDEF/MG_Receita.xml");
    EXPECT_TRUE(s.resultado.mensagem.text.contains(caminho)) << s.resultado.mensagem.text.toStdString();
    EXPECT_EQ(s.csv, QByteArray("10;antigo;\r\n"));
    // Nothing was numbered either.
    EXPECT_TRUE(linhasDe(c, "select COD from RELACIONAMENTO_TCE_I").empty());
}

} // namespace
