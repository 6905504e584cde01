// CTB: the bank accounts with their balances and the month's movements of
// their statements, grouped by kind.

#include "support/gerador.h"
#include "tesouraria_dados.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// The bank accounts of the prefeitura (organ 02), by internal number:
//   1 (code 1001, source 100) and 4 (the same code and source), 7 (code
//     1001, source 101): one court code over three internal accounts;
//   2 (1002, source 101), opened on 1 January with its opening entry;
//   3 (1003), dormant since 2014;
//   5 (no court code, source 118), an investment opened on 10 February
//     without agency, that first moves on 11 February;
//   6 (1006), opened on 20 January, without entries;
//   9, the cash, and 20, an account of the chamber: neither is the
//     prefeitura's bank.
// January: on account 1 a budget receipt of 300,00, yields of 50,00 (nature
//   1325), a transfer of 100,00 to account 2, exits of 10,00 and 5,00
//   without document, a payment of 200,00 by cheque and a deduction of
//   60,00 from revenue (nature 95); a transfer of 500,00 from the chamber
//   into account 4; on account 2 a negative receipt of 30,00 from the
//   chamber.
// February: on account 1 a payment of 70,00 by cheque and its reversal, the
//   reversal of 40,00 of a budget receipt (with a document number) and a
//   transfer of 500,00 to account 5.
// March: a receipt of 100,00 on account 1 and an exit of 20,00 on account 7.
void insereDados(db::Connection& c)
{
    const char* const sql[] = {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA MUNICIPAL', 2, '1')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (1, 1, 'N', '1112020000', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (2, 1, 'N', '1325010100', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (3, 1, 'N', '9517210102', 1, '00')",

        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (1, 1, '2015-01-05')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (2, 1, '2015-01-06')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (3, 1, '2015-02-06')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (4, 1, '2015-01-14')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN, TRANSFENTIDADE) VALUES (5, 1, '2015-01-15', 2)",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN, TRANSFENTIDADE) VALUES (6, 1, '2015-01-16', 2)",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (8, 1, '2015-03-02')",
    };
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));
    test::insereContas(c, {
        {1, 1, "311220101", "1001", "BANCO DO BRASIL - MOVIMENTO", "001", "1234", "5", "11111", "1", nullptr, 100, "2014-05-10"},
        {2, 1, "311220102", "1002", "BANCO DO BRASIL - EDUCACAO", "001", "1234", "5", "22222", "2", nullptr, 101, "2015-01-01"},
        {3, 1, "311220103", "1003", "CAIXA ECONOMICA - CONVENIO ENCERRADO", "104", "0541", "3", "33333", "3", nullptr, 100,
         "2013-06-01"},
        {4, 1, "311220104", "1001", "BANCO DO BRASIL - APLICACAO AUTOMATICA", "001", "1234", "5", "11111", "1", nullptr, 100,
         "2014-05-10"},
        {5, 1, "311410101", nullptr, "CAIXA ECONOMICA - FUNDEB APLICACAO", "104", nullptr, nullptr, "55555", "1", "01", 118,
         "2015-02-10"},
        {6, 1, "311220106", "1006", "BANCO DO BRASIL - CONVENIO", "001", "1234", "5", "98765", "0", nullptr, 100, "2015-01-20"},
        {7, 1, "311220107", "1001", "BANCO DO BRASIL - MOVIMENTO EDUCACAO", "001", "1234", "5", "11111", "1", nullptr, 101,
         "2014-01-10"},
        {9, 1, "311110100", nullptr, "CAIXA", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 100, "2015-01-05"},
        {20, 2, "311220101", "2001", "BANCO DO BRASIL - CAMARA", "001", "1234", "5", "77777", "7", nullptr, 100, "2015-01-15"},
    });
    const char* const movimento[] = {
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (1, 1, 1, 1, '2015-01-05', 300)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (2, 2, 2, 1, '2015-01-06', 50)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, FICHADEDUZ, CONTA, DTLAN, VAREC) VALUES (3, 4, 3, 1, 1, '2015-01-14', -60)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (4, 3, 1, 1, '2015-02-06', -40)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (5, 8, 1, 1, '2015-03-02', 100)",
        "INSERT INTO TRANSFERENCIA (NTRANSF, CONTAORIGEM, CONTADESTINO, VALOR, DTLAN) VALUES (1, 1, 2, 100, '2015-01-07')",
        "INSERT INTO TRANSFERENCIA (NTRANSF, CONTAORIGEM, CONTADESTINO, VALOR, DTLAN) VALUES (2, 1, 5, 500, '2015-02-11')",
    };
    for (const char* s : movimento)
        c.execute(QString::fromUtf8(s));
    test::insereLancamentos(c, {
        {1, 1, "2015-01-01", "0", "1000"},
        {2, 2, "2015-01-01", "0", "200"},
        {3, 3, "2014-12-31", "0", "500"},
        {4, 4, "2014-12-20", "0", "100"},
        {5, 7, "2014-12-01", "0", "300"},
        {6, 1, "2015-01-05", "0", "300", 1},
        {7, 1, "2015-01-06", "0", "50", 2},
        {8, 1, "2015-01-07", "100", "0", 0, 1},
        {9, 2, "2015-01-07", "0", "100", 0, 1},
        {10, 1, "2015-01-08", "10", "0"},
        {11, 1, "2015-01-09", "5", "0"},
        {12, 1, "2015-01-10", "200", "0", 0, 0, 0, "CH1"},
        {13, 1, "2015-01-14", "0", "-60", 4},
        {14, 2, "2015-01-15", "0", "-30", 5},
        {15, 4, "2015-01-16", "0", "500", 6},
        {16, 1, "2015-02-03", "70", "0", 0, 0, 0, "CH2"},
        {17, 1, "2015-02-05", "-70", "0", 0, 0, 0, "CH2"},
        {18, 1, "2015-02-06", "0", "-40", 3, 0, 0, "DAM9"},
        {19, 1, "2015-02-11", "500", "0", 0, 2},
        {20, 5, "2015-02-11", "0", "500", 0, 2},
        {21, 1, "2015-03-02", "0", "100", 8},
        {22, 7, "2015-03-03", "20", "0"},
        {23, 9, "2015-01-12", "0", "77"},
        {24, 20, "2015-01-20", "0", "999"},
    });
}

TEST(AcompMensCTB, BalancesAndTheMonthsMovementsByKind)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    insereDados(c);

    struct Caso {
        int mes;
        std::vector<const char*> linhas;
        std::vector<test::EntradaEsperada> log;
    } casos[] = {
        // From 2 January: the entries of the 1st are in the opening balance,
        // and account 2, opened that day, is not listed as opened. Movement
        // numbers run over the whole file; the zero-valued counterparts of
        // the transfer (numbers 3 and 10) are not written.
        {1,
         {
             "10;1006;02;001;1234;5;98765;0;01; ; ;BANCO DO BRASIL - CONVENIO;2; ; ;",
             "20;02;1001;100;1100,00;1575,00;",
             "21;1001;100;1;1;01;300,00; ; ;",
             "21;1001;100;2;1;04;50,00; ; ;",
             "21;1001;100;4;2;02;60,00; ; ;",
             "21;1001;100;5;2;06;100,00;1002;101;",
             "21;1001;100;6;2;08;200,00; ; ;",
             "21;1001;100;7;2;99;15,00; ; ;",
             "21;1001;100;8;1;12;500,00; ; ;",
             "20;02;1001;101;300,00;300,00;",
             "20;02;1002;101;200,00;270,00;",
             "21;1002;101;9;1;05;100,00;1001;100;",
             "21;1002;101;11;2;99;30,00; ; ;",
             "20;02;1003;100;500,00;500,00;",
         },
         {}},
        // The investment opened without agency; its first month opens at
        // zero. The reversed payment is one entry and the payment one exit;
        // the reversed receipt one exit.
        {2,
         {
             "10;5;02;104; ; ;55555;1;02;01; ;CAIXA ECONOMICA - FUNDEB APLICACAO;2; ; ;",
             "20;02;1001;100;1575,00;1035,00;",
             "21;1001;100;2;1;99;70,00; ; ;",
             "21;1001;100;3;2;06;500,00;5;118;",
             "21;1001;100;4;2;08;70,00; ; ;",
             "21;1001;100;5;2;99;40,00; ; ;",
             "20;02;1001;101;300,00;300,00;",
             "20;02;1002;101;270,00;270,00;",
             "20;02;1003;100;500,00;500,00;",
             "20;02;5;118;0,00;500,00;",
             "21;5;118;6;1;05;500,00;1001;100;",
         },
         {{"AGENCIA DA CONTA: 5", "NÃO INFORMADO.", 1}}},
        // One court code over two sources: each movement under its own source.
        {3,
         {
             "20;02;1001;100;1035,00;1135,00;",
             "21;1001;100;1;1;01;100,00; ; ;",
             "20;02;1001;101;300,00;280,00;",
             "21;1001;101;2;2;99;20,00; ; ;",
             "20;02;1002;101;270,00;270,00;",
             "20;02;1003;100;500,00;500,00;",
             "20;02;5;118;500,00;500,00;",
         },
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mes);
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("CTB"), caso.mes);
        test::confereArquivo(s, caso.linhas, caso.log);
        test::confereSaldos(s.linhas, test::kSaldosCtb);
    }

    // The chamber's account, opened in January, and no "99" when nothing moves.
    const test::SaidaGerador camara = test::geraArquivo(inst, QStringLiteral("CTB"), 1, 2);
    EXPECT_EQ(camara.linhas, (QStringList{QStringLiteral("10;2001;01;001;1234;5;77777;7;01; ; ;BANCO DO BRASIL - CAMARA;2; ; ;"),
                                          QStringLiteral("20;01;2001;100;0,00;999,00;"),
                                          QStringLiteral("21;2001;100;1;1;99;999,00; ; ;")}));
    c.execute(QStringLiteral("DELETE FROM ORDCAI WHERE CONTA = 20"));
    c.execute(QStringLiteral("DELETE FROM DESCON WHERE CONTA = 20"));
    const test::SaidaGerador vazio = test::geraArquivo(inst, QStringLiteral("CTB"), 1, 2);
    ASSERT_TRUE(vazio.existe);
    EXPECT_TRUE(vazio.csv.isEmpty());
}

// Receipt orders that hold several receipts, on the prefeitura's account 1
// (code 1001, source 100) in February:
//   10: two tax documents, 100,00 and 50,00, in one line of 150,00;
//   11: the FPM of 1000,00 and its FUNDEB deduction of 200,00, two lines;
//   12: a receipt of 30,00 and a yield of 20,00, one line of 50,00;
//   13: a transfer from another entity that also holds a budget receipt,
//       one line of 40,00.
// Each line is one amount in one movement, whatever its order holds.
TEST(AcompMensCTB, EachStatementLineCountsOnceWhateverItsOrderHolds)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    const char* const sql[] = {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA MUNICIPAL', 2, '1')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (1, 1, 'N', '1112020000', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (2, 1, 'N', '1113050000', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (3, 1, 'N', '1721010200', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (4, 1, 'N', '9517210102', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (5, 1, 'N', '1325010100', 1, '00')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (10, 1, '2015-02-03')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (11, 1, '2015-02-10')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (12, 1, '2015-02-27')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN, TRANSFENTIDADE) VALUES (13, 1, '2015-02-05', 2)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (1, 10, 1, 1, '2015-02-03', 100)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (2, 10, 2, 1, '2015-02-03', 50)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (3, 11, 3, 1, '2015-02-10', 1000)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, FICHADEDUZ, CONTA, DTLAN, VAREC) VALUES (4, 11, 4, 3, 1, '2015-02-10', -200)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (5, 12, 1, 1, '2015-02-27', 30)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (6, 12, 5, 1, '2015-02-27', 20)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (7, 13, 2, 1, '2015-02-05', 40)",
    };
    test::insereContas(c, {
        {1, 1, "311220101", "1001", "BANCO DO BRASIL - MOVIMENTO", "001", "1234", "5", "11111", "1", nullptr, 100, "2014-05-10"},
    });
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));
    test::insereLancamentos(c, {
        {1, 1, "2015-01-01", "0", "1000"},
        {2, 1, "2015-02-03", "0", "150", 10},
        {3, 1, "2015-02-10", "0", "1000", 11},
        {4, 1, "2015-02-10", "0", "-200", 11},
        {5, 1, "2015-02-27", "0", "50", 12},
        {6, 1, "2015-02-05", "0", "40", 13},
    });

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("CTB"), 2);
    test::confereArquivo(s,
                         {
                             "20;02;1001;100;1000,00;2040,00;",
                             "21;1001;100;1;1;01;1240,00; ; ;",
                             "21;1001;100;4;2;02;200,00; ; ;",
                         },
                         {});
    test::confereSaldos(s.linhas, test::kSaldosCtb);
}

} // namespace
