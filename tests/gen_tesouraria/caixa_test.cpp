// CAIXA: the cash, all together and per source of funds, with the month's
// movements grouped by kind.

#include "support/gerador.h"
#include "tesouraria_dados.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// The prefeitura's cash: account 9 (source 100) and account 10 (source
// 101); account 1 is its bank (code 1001, source 100). The chamber (entity
// 2) has no cash.
// January: on account 9 an opening entry and a fee received on 1 January,
//   fees of 20,00 (source 100) and 15,00 of a revenue of source 102, 80,00
//   deposited in the bank, 40,00 withdrawn from it, and a payment of 12,50
//   without document number (2,00 withheld from it); on account 10 a receipt
//   of 25,00 and its reversal, and an extra-budget receipt of 5,00.
// February: nothing moves.
void insereCaixa(db::Connection& c)
{
    const char* const sql[] = {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA MUNICIPAL', 2, '1')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (1, 1, 'N', '1121290000', 1, '00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (5, 1, 'N', '1990990000', 1, '02')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (6, 1, 'N', '1112020000', 1, '01')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONGRUPO, FONCODIGO) VALUES (7, 1, 'S', '2188010000', 1, '00')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (10, 1, '2015-01-05')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (11, 1, '2015-01-06')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (12, 1, '2015-01-01')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (13, 1, '2015-01-07')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (14, 1, '2015-01-09')",
        "INSERT INTO ORDCRE (ORDCRE, EMPRESA, DTLAN) VALUES (15, 1, '2015-01-08')",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (1, 12, 1, 9, '2015-01-01', 10)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (2, 10, 1, 9, '2015-01-05', 20)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (3, 11, 5, 9, '2015-01-06', 15)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (4, 13, 6, 10, '2015-01-07', 25)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (5, 14, 6, 10, '2015-01-09', -25)",
        "INSERT INTO RECEIT (CODIGO, ORDCRE, FICHA, CONTA, DTLAN, VAREC) VALUES (6, 15, 7, 10, '2015-01-08', 5)",
        "INSERT INTO TRANSFERENCIA (NTRANSF, CONTAORIGEM, CONTADESTINO, VALOR, DTLAN) VALUES (3, 9, 1, 80, '2015-01-20')",
        "INSERT INTO TRANSFERENCIA (NTRANSF, CONTAORIGEM, CONTADESTINO, VALOR, DTLAN) VALUES (4, 1, 9, 40, '2015-01-21')",

        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F1', 'JOSE DA SILVA', '02', '529.982.247-25')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FONGRUPO, FONCODIGO) "
        "VALUES (10, 1, 'N', '02', '02', '01', 1, '00')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (1, 100, 10, '2015-01-10', 'OR', 100, 'F1')",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '2015-01-12', 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VAPAG) VALUES (1, 1, 1, '2015-01-22', 14.50)",
        "INSERT INTO ORDPAG (ORDPG, EMPRESA, DATAE, DTPAG, VALOR, COMP) VALUES (7, 1, '2015-01-22', '2015-01-22', 14.50, 'S')",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NEMPG, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN) "
        "VALUES (1, 7, 1, 100, 1, 1, 9, '2015-01-22', 12.50, NULL)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NEMPG, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN) "
        "VALUES (2, 7, 1, 100, 1, 1, 9, '2015-01-22', 2, 'DESCONTO')",
    };
    test::insereContas(c, {
        {9, 1, "311110100", nullptr, "CAIXA", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 100, "2010-01-04"},
        {10, 1, "311110200", nullptr, "CAIXA - EDUCACAO", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 101, "2010-01-04"},
        {1, 1, "311220101", "1001", "BANCO DO BRASIL - MOVIMENTO", "001", "1234", "5", "11111", "1", nullptr, 100, "2010-01-04"},
    });
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));

    test::insereLancamentos(c, {
        {1, 9, "2015-01-01", "0", "100"},
        {2, 9, "2015-01-01", "0", "10", 12},
        {3, 10, "2014-12-31", "0", "50"},
        {4, 9, "2015-01-05", "0", "20", 10},
        {5, 9, "2015-01-06", "0", "15", 11},
        {6, 10, "2015-01-07", "0", "25", 13},
        {7, 10, "2015-01-09", "0", "-25", 14},
        {8, 10, "2015-01-08", "0", "5", 15},
        {9, 9, "2015-01-20", "80", "0", 0, 3},
        {10, 1, "2015-01-20", "0", "80", 0, 3},
        {11, 1, "2015-01-21", "40", "0", 0, 4},
        {12, 9, "2015-01-21", "0", "40", 0, 4},
        {13, 9, "2015-01-22", "12.50", "0", 0, 0, 7},
        {14, 1, "2014-12-31", "0", "1000"},
    });
}

TEST(AcompMensCAIXA, BalancesPerSourceAndTheMonthsMovements)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    insereCaixa(c);

    struct Caso {
        int mes, entidade;
        std::vector<const char*> linhas;
        std::vector<test::EntradaEsperada> log;
    } casos[] = {
        // From 2 January: what came in on the 1st is opening balance, not a
        // movement. The deposit and the withdrawal with the bank on the
        // other side; the payment without document number; the receipt and
        // its reversal of source 101 add up to nothing; the revenue of
        // source 102, which no cash account carries, is booked under the
        // source of the cash that received it, with a warning. Movements are
        // numbered as they are written. (The extra-budget receipt of 5,00 has
        // no kind in this file.)
        {1, 1,
         {
             "10;02;160,00;147,50;",
             "11;100;110,00;92,50;",
             "12;1;100;1;01; ;35,00; ; ;",
             "12;2;100;1;03; ;40,00;1001;100;",
             "12;3;100;2;04; ;80,00;1001;100;",
             "12;4;100;2;06; ;12,50; ; ;",
             "11;101;50,00;55,00;",
         },
         {{"FONTE DE RECURSO DO CAIXA: 102",
           "MOVIMENTO 01 DE 15,00 SEM CONTA DE CAIXA DESSA FONTE; ENVIADO NA FONTE 100 DA CONTA DE CAIXA QUE O RECEBEU.", 1}}},
        {2, 1, {"10;02;147,50;147,50;", "11;100;92,50;92,50;", "11;101;55,00;55,00;"}, {}},
        // No cash at all: one record 10 with zero balances, never "99".
        {1, 2, {"10;01;0,00;0,00;"}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.mes * 10 + caso.entidade);
        const test::SaidaGerador saida = test::geraArquivo(inst, QStringLiteral("CAIXA"), caso.mes, caso.entidade);
        test::confereArquivo(saida, caso.linhas, caso.log);
        for (const LogEntry& l : saida.log)
            EXPECT_EQ(l.STATUS, QStringLiteral("ADVERTENCIA"));
        // Every source balances, but 101 in January: its extra-budget
        // receipt has no kind in this file.
        QStringList linhas = saida.linhas;
        if (caso.mes == 1)
            linhas.removeIf([](const QString& l) {
                return l.startsWith(QLatin1String("11;101;")) || l.section(QLatin1Char(';'), 2, 2) == QLatin1String("101");
            });
        test::confereSaldos(linhas, test::kSaldosCaixa);
    }
}

} // namespace
