// LAO and AOC: the laws and decrees of the month's budget changes.

#include "support/gerador.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sicom;

namespace {

// Expense records of the prefeitura (organ "02"): two of the budget law (10,
// 11), the special credit's (12, no initial allocation), the extraordinary
// credit's (13) and one whose sub-element has no nature in the table (14).
// January: a decree that moves 1,000.00 between two records, one that only
// lowers, and "15/2015" under law "12/2016". February: one decree of each
// kind of change, the last of two kinds. March: a decree without law, and
// a special credit funded by the annulment of a record of the budget law.
void preparaAlteracoes(const test::Instalacao& inst)
{
    db::Connection c = inst.conecta();
    const char* sql[] = {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '1')",
        "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO_CAT) VALUES ('3', '3', '90', '30', '00', 'S')",
        "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO_CAT) VALUES ('3', '3', '90', '39', '00', 'S')",
        "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO_CAT) VALUES ('4', '4', '90', '52', '00', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) VALUES (10, 1, 'N', '02', '04', '12', '361', '0005', '2005', '3', '3', "
        "'90', '30', '00', 1, '01', 5000, 'OR')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) VALUES (11, 1, 'N', '02', '02', '04', '122', '0003', '2003', '3', '3', "
        "'90', '39', '00', 1, '00', 8000, 'OR')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) VALUES (12, 1, 'N', '02', '05', '10', '302', '0009', '1004', '4', '4', "
        "'90', '52', '00', 1, '55', 0, 'ES')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) VALUES (13, 1, 'N', '02', '06', '15', '451', '0010', '2014', '3', '3', "
        "'90', '39', '00', 1, '00', 0, 'EX')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO, FONGRUPO, FONCODIGO, DOTAC, CREDITO) VALUES (14, 1, 'N', '02', '03', '04', '123', '0004', '2004', '3', '3', "
        "'90', '39', NULL, 1, '00', 3000, 'OR')",

        ("INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('001/2015', '2015-01-10', '100', '2014-12-10', "
         "'ART. 1º ABRE CRÉDITO SUPLEMENTAR;' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'ART. 2º REVOGAM-SE AS DISPOSIÇÕES EM CONTRÁRIO.')"),
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('002/2015', '2015-01-15', '100', '2014-12-10', 'ANULAÇÃO')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('15/2015', '2015-01-20', '12/2016', '2015-01-19', 'RESERVA')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('003/2015', '2015-02-02', '200', '2015-01-30', 'SUPERÁVIT')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('004/2015', '2015-02-03', '200', '2015-01-30', 'EXCESSO')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('005/2015', '2015-02-04', '300', '2014-06-30', 'TRANSPOSIÇÃO')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('006/2015', '2015-02-05', '300', '2014-06-30', 'REMANEJAMENTO')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('007/2015', '2015-02-06', '300', '2014-06-30', 'EXTRAORDINÁRIO')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('008/2015', '2015-02-09', '200', '2015-01-30', 'OPERAÇÃO')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('009/2015', '2015-03-02', NULL, NULL, 'SEM LEI')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES ('010/2015', '2015-03-05', '200', '2015-01-30', 'ESPECIAL')",

        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (1, '001/2015', 10, '2015-01-10', 1000, 1)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (2, '001/2015', 11, '2015-01-10', -1000, 1)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (3, '002/2015', 11, '2015-01-15', -500, 1)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (4, '15/2015', 14, '2015-01-20', 200, 5)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (5, '003/2015', 10, '2015-02-02', 300, 3)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (6, '004/2015', 12, '2015-02-03', 400, 2)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (7, '005/2015', 10, '2015-02-04', 250, 9)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (8, '005/2015', 11, '2015-02-04', -250, 9)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (9, '006/2015', 10, '2015-02-05', 150, 8)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (10, '006/2015', 11, '2015-02-05', -150, 8)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (11, '007/2015', 13, '2015-02-06', 120, 8)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (12, '008/2015', 10, '2015-02-09', 60, 4)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (13, '008/2015', 12, '2015-02-09', 90, 4)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (14, '009/2015', 10, '2015-03-02', 100, 1)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (15, '010/2015', 12, '2015-03-05', 70, 1)",
        "INSERT INTO DESALD (CODIGO, DECRETO, FICHA, DTLAN, VALOR, IE) VALUES (16, '010/2015', 11, '2015-03-05', -70, 1)",
    };
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));
}

// A record 11 of LAO: the article's description fills its 512 characters.
QString artigo(const char* lei, const char* tipo, const char* descricao, const char* valor)
{
    return QStringLiteral("11;%1;%2;0;%3;%4;")
        .arg(QString::fromUtf8(lei), QString::fromUtf8(tipo), QString::fromUtf8(descricao).leftJustified(512), QString::fromUtf8(valor));
}

QStringList linhas(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l)
        r << QString::fromUtf8(s);
    return r;
}

struct Caso {
    const char* arquivo;
    int mes;
    int entidade;
    QStringList linhas;
    std::vector<int> errosNaLinha;   // line of each law-number error
};

TEST(AcompMensAlteracoes, LawsAndDecreesOfTheMonth)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    preparaAlteracoes(inst);

    const Caso casos[] = {
        {"LAO", 1, 1,
         {
             QStringLiteral("10;02;100;10122014;"),
             // The description's line break becomes a blank; its ";" a ",".
             artigo("100", "1", "ART. 1º ABRE CRÉDITO SUPLEMENTAR, ART. 2º REVOGAM-SE AS DISPOSIÇÕES EM CONTRÁRIO.", "1000,00"),
             // A law number that is no plain number finds its article (cut to the field's six characters).
             QStringLiteral("10;02;12/201;19012015;"),
             artigo("12/201", "1", "RESERVA", "200,00"),
         },
         {}},
        {"LAO", 2, 1,
         {
             // A law of two kinds is written once, each article once.
             QStringLiteral("10;02;200;30012015;"),
             artigo("200", "1", "OPERAÇÃO", "60,00"),
             artigo("200", "1", "SUPERÁVIT", "300,00"),
             artigo("200", "2", "EXCESSO", "400,00"),
             artigo("200", "2", "OPERAÇÃO", "90,00"),
             QStringLiteral("10;02;300;30062014;"),
             artigo("300", "3", "EXTRAORDINÁRIO", "120,00"),
             artigo("300", "3", "REMANEJAMENTO", "150,00"),
             artigo("300", "3", "TRANSPOSIÇÃO", "250,00"),
         },
         {}},
        // A decree without law: logged, written with an empty number.
        {"LAO", 3, 1,
         {QStringLiteral("10;02; ; ;"), artigo(" ", "1", "SEM LEI", "100,00"), QStringLiteral("10;02;200;30012015;"),
          artigo("200", "2", "ESPECIAL", "70,00")},
         {1}},
        {"AOC", 1, 1,
         linhas({
             // 1,000.00 moved: one raise, two allocations of 1,000.00. The
             // decree that only lowers is not sent. The reduced code is the
             // decree's number and the kind of change.
             "10;02;001/2015;10012015;",
             "11;001/201501;001/2015;01;1000,00;",
             "12;001/201501;100;10122014; ; ;0,00;",
             "13;001/201501;03;1000,00;",
             "14;001/201501; ;1;02;02004;12;361;0005;2005; ;339030;101;1000,00;",
             "14;001/201501; ;2;02;02002;04;122;0003;2003; ;339039;100;1000,00;",
             // IE 5 on a record of the budget law: origin '98'; no nature for
             // the record's sub-element.
             "10;02;15/2015;20012015;",
             "11;15/201501;15/2015;01;200,00;",
             "12;15/201501;12/201;19012015; ; ;0,00;",
             "13;15/201501;98;200,00;",
             "14;15/201501; ;1;02;02003;04;123;0004;2004; ; ;100;200,00;",
         }),
         {}},
        {"AOC", 2, 1,
         linhas({
             // Surplus on a record of the budget law.
             "10;02;003/2015;02022015;",
             "11;003/201501;003/2015;01;300,00;",
             "12;003/201501;200;30012015; ; ;0,00;",
             "13;003/201501;01;300,00;",
             "14;003/201501; ;1;02;02004;12;361;0005;2005; ;339030;101;300,00;",
             // Excess collection on the special credit's record.
             "10;02;004/2015;03022015;",
             "11;004/201502;004/2015;02;400,00;",
             "12;004/201502;200;30012015; ; ;0,00;",
             "13;004/201502;02;400,00;",
             "14;004/201502; ;1;02;02005;10;302;0009;1004; ;449052;155;400,00;",
             // Transposition and reallocation: the lowering is of the same kind.
             "10;02;005/2015;04022015;",
             "11;005/201508;005/2015;08;250,00;",
             "12;005/201508;300;30062014; ; ;0,00;",
             "13;005/201508;03;250,00;",
             "14;005/201508; ;1;02;02004;12;361;0005;2005; ;339030;101;250,00;",
             "14;005/201508; ;2;02;02002;04;122;0003;2003; ;339039;100;250,00;",
             "10;02;006/2015;05022015;",
             "11;006/201509;006/2015;09;150,00;",
             "12;006/201509;300;30062014; ; ;0,00;",
             "13;006/201509;03;150,00;",
             "14;006/201509; ;1;02;02004;12;361;0005;2005; ;339030;101;150,00;",
             "14;006/201509; ;2;02;02002;04;122;0003;2003; ;339039;100;150,00;",
             // The extraordinary credit's record.
             "10;02;007/2015;06022015;",
             "11;007/201504;007/2015;04;120,00;",
             "12;007/201504;300;30062014; ; ;0,00;",
             "13;007/201504;98;120,00;",
             "14;007/201504; ;1;02;02006;15;451;0010;2014; ;339039;100;120,00;",
             // Two kinds: each a change of its own, with its law and only the
             // origins of its own raises, so that each record 11 is the sum
             // of its records 13; each allocation under its kind.
             "10;02;008/2015;09022015;",
             "11;008/201501;008/2015;01;60,00;",
             "12;008/201501;200;30012015; ; ;0,00;",
             "13;008/201501;04;60,00;",
             "11;008/201502;008/2015;02;90,00;",
             "12;008/201502;200;30012015; ; ;0,00;",
             "13;008/201502;04;90,00;",
             "14;008/201501; ;1;02;02004;12;361;0005;2005; ;339030;101;60,00;",
             "14;008/201502; ;1;02;02005;10;302;0009;1004; ;449052;155;90,00;",
         }),
         {}},
        {"AOC", 3, 1,
         linhas({
             "10;02;009/2015;02032015;",
             "11;009/201501;009/2015;01;100,00;",
             "12;009/201501; ; ; ; ;0,00;",
             "13;009/201501;03;100,00;",
             "14;009/201501; ;1;02;02004;12;361;0005;2005; ;339030;101;100,00;",
             // A special credit funded by annulling a record of the budget
             // law: the lowering goes under the decree's only change.
             "10;02;010/2015;05032015;",
             "11;010/201502;010/2015;02;70,00;",
             "12;010/201502;200;30012015; ; ;0,00;",
             "13;010/201502;03;70,00;",
             "14;010/201502; ;2;02;02002;04;122;0003;2003; ;339039;100;70,00;",
             "14;010/201502; ;1;02;02005;10;302;0009;1004; ;449052;155;70,00;",
         }),
         {}},
        // Only the municipality sends them.
        {"LAO", 1, 2, {QStringLiteral("99;")}, {}},
        {"AOC", 1, 2, {QStringLiteral("99;")}, {}},
        {"LAO", 4, 1, {QStringLiteral("99;")}, {}},
        {"AOC", 4, 1, {QStringLiteral("99;")}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.arquivo) + " mês " + std::to_string(caso.mes) + " entidade " + std::to_string(caso.entidade));
        const test::SaidaGerador s = test::geraArquivo(inst, QString::fromLatin1(caso.arquivo), caso.mes, caso.entidade);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas.join(QLatin1Char('\n')).toStdString(), caso.linhas.join(QLatin1Char('\n')).toStdString());
        ASSERT_EQ(s.log.size(), caso.errosNaLinha.size());
        for (std::size_t i = 0; i < s.log.size(); ++i) {
            EXPECT_EQ(s.log[i].TIPOARQUIVO, QStringLiteral("NÚMERO DA LEI"));
            EXPECT_EQ(s.log[i].DESCRICAO, QStringLiteral("INVÁLIDO OU NÃO INFORMADO."));
            EXPECT_EQ(s.log[i].RESOLVER, QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - MANUTENÇÃO DE DOTAÇÃO"));
            EXPECT_EQ(s.log[i].REGISTRO, caso.errosNaLinha[i]);
        }
    }
}

} // namespace
