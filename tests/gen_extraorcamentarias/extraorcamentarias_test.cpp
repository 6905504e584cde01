// EXT and AEX: extra-budget types, balances, launches, payments and
// documents, and the annulments of receipts and payments.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// A small quarter of extra-budget movements of entity 1:
//   type 1 INSS (court code 0101): 100,00 received in January; on 10/02
//     order 70 pays 100,00 (cheque on account 1001 and a transfer on account
//     2, which has no court code; a withholding part of 7,00) and order 71
//     pays 45,00 with a discount of 5,00 by a document of kind 3; order 80
//     pays 20,00 in March, when no payer period covers the date.
//   type 3 deposits (court code "0101.1"): 40,00 in source 100 and 60,00 in
//     source 124 in January; order 72 gives the 40,00 back on 20/02 and is
//     reversed on 25/02.
//   type 2 alimony (0111): new in February, 40,00 received and 30,00 of it
//     given back with a history that holds ";".
//   type 4 transfer to the chamber (0401): a transfer in February only.
//   type 5 on a carried-over record (BALCO 3211...): never reported.
// Two treasurers are registered.
void insereExtras(db::Connection& c)
{
    const char* const sql[] = {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, CODAUDESP, CODIGO_ORG, COD_UNID) "
        "VALUES (2, 'CAMARA MUNICIPAL DE SAO JOAO', 2, '18.301.003/0001-20', '1', '01', '1')",
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F1', 'INSTITUTO ALFA', '01', '11.222.333/0001-81')",
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F2', 'JOSE DA SILVA', '02', '123.456.789-09')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (1, 1, 'ANA', '111.111.111-11', 'TESOUREIRO')",
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) VALUES (1, 2, 'RUI', '222.222.222-22', 'TESOUREIRO')",
        "INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) "
        "VALUES (1, 1, '2015-01-01', '2015-02-28', '3', '987.654.321-00')",

        "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, CODIGO_TCE) VALUES (1, 1, 1, 1, 'INSS', '0101')",
        "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, CODIGO_TCE) "
        "VALUES (2, 1, 11, 1, 'PENSAO' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'ALIMENTICIA', '0111')",
        "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, CODIGO_TCE) VALUES (3, 5, 1, 0, 'DEPOSITOS', '0101.1')",
        "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, CODIGO_TCE) VALUES (4, 4, 1, 2, 'CAMARA', '0401')",
        "INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, CODIGO_TCE) VALUES (5, 1, 3, 1, 'RESTOS', '9999')",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO, COD_TIPOEXTRA) VALUES (1, 1, 'INSS', '218810101', 1)",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO, COD_TIPOEXTRA) VALUES (2, 1, 'PENSAO', '218810104', 2)",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO, COD_TIPOEXTRA) VALUES (3, 1, 'CAUCOES', '218810201', 3)",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO, COD_TIPOEXTRA) VALUES (4, 1, 'DUODECIMO', '351210100', 4)",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO, COD_TIPOEXTRA) VALUES (5, 1, 'RESTOS', '321110101', 5)",

        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (501, 1, 'S', 1, '00', 1)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (502, 1, 'S', 1, '00', 2)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (503, 1, 'S', 1, '00', 3)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (504, 1, 'S', 1, '24', 3)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (505, 1, 'S', 1, '00', 5)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (801, 1, 'S', 1, '00', 1)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (803, 1, 'S', 1, '00', 3)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (804, 1, 'S', 1, '00', 4)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, FICHA_EXTRA) VALUES (805, 1, 'S', 1, '00', 5)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE, FONGRUPO, FONCODIGO) VALUES (1, 1, '31120101', '1001', 1, '00')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE, FONGRUPO, FONCODIGO) VALUES (2, 1, '31120102', NULL, 1, '02')",

        "INSERT INTO RECEIT (CODIGO, FICHA, DTLAN, DTREC, VAREC, HISTO) VALUES (1, 501, '2015-01-10', '2015-01-10', 100, 'RETENCAO')",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTLAN, DTREC, VAREC, HISTO) VALUES (2, 503, '2015-01-12', '2015-01-12', 40, 'CAUCAO')",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTLAN, DTREC, VAREC, HISTO) VALUES (3, 504, '2015-01-12', '2015-01-12', 60, 'CAUCAO')",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTLAN, DTREC, VAREC, HISTO) VALUES (4, 502, '2015-02-05', '2015-02-05', 40, 'PENSAO')",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTLAN, DTREC, VAREC, HISTO) "
        "VALUES (5, 502, '2015-02-06', '2015-02-06', -30, 'ESTORNO; RETENCAO INDEVIDA')",
        "INSERT INTO RECEIT (CODIGO, FICHA, DTLAN, DTREC, VAREC, HISTO) VALUES (6, 505, '2015-02-06', '2015-02-06', 99, 'RESTOS')",

        "INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, EMPRESA, DTLAN, VALOR) VALUES (1, 1, '2015-02-02', 1000)",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, PRODU) VALUES (1, 1, 801, '2015-02-10', 'EX', 107, 'F1', 'RECOLHIMENTO DO INSS')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, PRODU) VALUES (2, 2, 801, '2015-02-10', 'EX', 50, 'F2', "
        "'CONSIGNADO' || ASCII_CHAR(13) || ASCII_CHAR(10) || ASCII_CHAR(13) || ASCII_CHAR(10) || 'BANCO ALFA')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, PRODU) VALUES (3, 3, 803, '2015-02-20', 'EX', 40, 'F1', 'DEVOLUCAO')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, TRANSFENTIDADE) VALUES (4, 4, 804, '2015-02-02', 'EX', 1000, 'F1', 1)",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, PRODU) VALUES (5, 5, 805, '2015-02-10', 'EX', 99, 'F1', 'RESTOS')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, PRODU) VALUES (6, 6, 801, '2015-03-10', 'EX', 20, 'F1', 'RECOLHIMENTO DO INSS')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (1, 1, '2015-02-10', 107)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (2, 1, '2015-02-10', 50)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (3, 1, '2015-02-20', 40)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DTPAG, VAPAG) VALUES (3, 2, 1, '2015-02-25', -40)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (5, 1, '2015-02-10', 99)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (6, 1, '2015-03-10', 20)",
        "INSERT INTO ORDPAG (ORDPG, EMPRESA, DATAE, DTPAG, VALOR, COMP) VALUES (70, 1, '2015-02-10', '2015-02-10', 107, 'S')",
        "INSERT INTO ORDPAG (ORDPG, EMPRESA, DATAE, DTPAG, VALOR, COMP) VALUES (71, 1, '2015-02-10', '2015-02-10', 50, 'S')",
        "INSERT INTO ORDPAG (ORDPG, EMPRESA, DATAE, DTPAG, VALOR, COMP) VALUES (72, 1, '2015-02-20', '2015-02-20', 40, 'S')",
        "INSERT INTO ORDPAG (ORDPG, EMPRESA, DATAE, DTPAG, VALOR, COMP) VALUES (75, 1, '2015-02-10', '2015-02-10', 99, 'S')",
        "INSERT INTO ORDPAG (ORDPG, EMPRESA, DATAE, DTPAG, VALOR, COMP) VALUES (80, 1, '2015-03-10', '2015-03-10', 20, 'S')",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN, DESCO) "
        "VALUES (1, 70, 1, 1, 1, 1, '2015-02-10', 60, 'CH1', 2, 0)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN) "
        "VALUES (2, 70, 1, 1, 1, 2, '2015-02-10', 40, 'TED9', 6)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN) "
        "VALUES (3, 70, 1, 1, 1, 1, '2015-02-10', 7, 'DESCONTO')",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN, DESCO) "
        "VALUES (4, 71, 2, 1, 1, 1, '2015-02-10', 45, 'DEB1', 3, 5)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN) "
        "VALUES (5, 72, 3, 1, 1, 1, '2015-02-20', 40, 'TED10', 6)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN) "
        "VALUES (6, 72, 3, 2, 1, 1, '2015-02-25', -40, 'TED10', 6)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN) "
        "VALUES (7, 75, 5, 1, 1, 1, '2015-02-10', 99, 'CH9', 2)",
        "INSERT INTO RATEIO_PAGAMENTO (CODIGO, ORDPG, PKEMP, NUMSUB, EMPRESA, CONTA, DTLAN, VALOR, CHEQN, TIPODOCFINAN) "
        "VALUES (8, 80, 6, 1, 1, 1, '2015-03-10', 20, 'CH2', 2)",
    };
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));
}

struct Caso {
    const char* arquivo;
    int mes;
    std::vector<const char*> linhas;
    std::vector<test::EntradaEsperada> log;
    int entidade = 1;
};

TEST(AcompMensEXT, TypesBalancesLaunchesPaymentsAndDocuments)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    insereExtras(c);

    const Caso casos[] = {
        // The first month of two types: the breakdown only for type 1
        // sub-types 1 to 4. Each source of a type has its own balance.
        {"EXT", 1,
         {
             "10;0101;02;02001;01;0001;0001;INSS;",
             "10;0101.1;02;02001;05;0001; ;DEPOSITOS;",
             "20;02;0101;100;0,00;C;100,00;C;",
             "21;1;0101;100;1;10012015;100,00;",
             "20;02;0101.1;100;0,00;C;40,00;C;",
             "21;2;0101.1;100;1;12012015;40,00;",
             "20;02;0101.1;124;0,00;C;60,00;C;",
             "21;3;0101.1;124;1;12012015;60,00;",
         },
         {}},
        {"EXT", 2,
         {
             // New in February: the alimony (sub-type 11, no breakdown; the
             // line break of its description a blank) and the transfer type
             // (breakdown 2).
             "10;0111;02;02001;01;0011; ;PENSAO ALIMENTICIA;",
             "10;0401;02;02001;04;0001;0002;CAMARA;",
             // 100,00 received, 150,00 settled (the discount counts, the
             // withholding part does not): 50,00 with nature "D". One launch for
             // the day, a payment per order, a document per kind and account,
             // all three the 145,00 paid (order 71's discount of 5,00 in none):
             // the launch is the sum of its orders, each order of its documents.
             "20;02;0101;100;100,00;C;50,00;D;",
             "21;1;0101;100;2;10022015;145,00;",
             "22;1;1;70;10022015;2;11222333000181;100,00;RECOLHIMENTO DO INSS;98765432100;",
             "23;1;01;CH1;1001;100; ;10022015;60,00;",
             "23;1;02;TED9;2;102; ;10022015;40,00;",
             // The order's text of two lines, a blank line between: one blank.
             "22;1;2;71;10022015;1;12345678909;45,00;CONSIGNADO BANCO ALFA;98765432100;",
             "23;2;04;DEB1;1001;100; ;10022015;45,00;",
             // A code with a dot is matched as text; the reversal of 25/02 is
             // no launch; the numbers run on.
             "20;02;0101.1;100;40,00;C;40,00;C;",
             "21;2;0101.1;100;2;20022015;40,00;",
             "22;2;3;72;20022015;2;11222333000181;40,00;DEVOLUCAO;98765432100;",
             "23;3;02;TED10;1001;100; ;20022015;40,00;",
             "20;02;0101.1;124;60,00;C;60,00;C;",
             // Only the amount received is a launch; the annulment lowers the balance.
             "20;02;0111;100;0,00;C;10,00;C;",
             "21;3;0111;100;1;05022015;40,00;",
             // The transfer counts in no balance.
             "20;02;0401;100;0,00;C;0,00;C;",
         },
         {}},
        // No type is new; no payer period covers the payment.
        {"EXT", 3,
         {
             "20;02;0101;100;50,00;D;70,00;D;",
             "21;1;0101;100;2;10032015;20,00;",
             "22;1;1;80;10032015;2;11222333000181;20,00;RECOLHIMENTO DO INSS; ;",
             "23;1;01;CH2;1001;100; ;10032015;20,00;",
             "20;02;0101.1;100;40,00;C;40,00;C;",
             "20;02;0101.1;124;60,00;C;60,00;C;",
             "20;02;0111;100;10,00;C;10,00;C;",
             "20;02;0401;100;0,00;C;0,00;C;",
         },
         {{"CPF do Pagador da Despesa", "Não informado para o extra: 0101", 3}}},
        // The balances go on after the movements stop.
        {"EXT", 4,
         {
             "20;02;0101;100;70,00;D;70,00;D;",
             "20;02;0101.1;100;40,00;C;40,00;C;",
             "20;02;0101.1;124;60,00;C;60,00;C;",
             "20;02;0111;100;10,00;C;10,00;C;",
             "20;02;0401;100;0,00;C;0,00;C;",
         },
         {}},
        // Another entity has nothing extra-budget.
        {"EXT", 1, {"99;"}, {}, 2},

        {"AEX", 1, {"99;"}, {}},
        // The payment reversed and the receipt given back, by code; the
        // history's ";" becomes a blank.
        {"AEX", 2,
         {
             "10;1;02;0101.1;100;2;25022015;25022015;ANULACAO DE DESPESA EXTRA;40,00;",
             "10;2;02;0111;100;1;06022015;06022015;ESTORNO  RETENCAO INDEVIDA;30,00;",
         },
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.arquivo) + " " + std::to_string(caso.mes) + " entity " + std::to_string(caso.entidade));
        test::confereArquivo(test::geraArquivo(inst, QString::fromLatin1(caso.arquivo), caso.mes, caso.entidade), caso.linhas,
                             caso.log);
    }
}

} // namespace
