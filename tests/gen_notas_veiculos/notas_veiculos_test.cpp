// NTF and CVC: the paper invoices of the month's liquidations, and the
// fleet's acquisitions, expenses, trips and write-offs.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

struct Caso {
    const char* arquivo;
    int mes;
    std::vector<const char*> linhas;
    std::vector<test::EntradaEsperada> log;
};

void executa(db::Connection& c, std::initializer_list<const char*> sql)
{
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));
}

void confere(const test::Instalacao& inst, const Caso& caso, int entidade = 1)
{
    SCOPED_TRACE(std::string(caso.arquivo) + " " + std::to_string(caso.mes) + " entidade " + std::to_string(entidade));
    test::confereArquivo(test::geraArquivo(inst, QString::fromLatin1(caso.arquivo), caso.mes, entidade), caso.linhas, caso.log);
}

// January: invoice "A-15" series A of creditor F1 supports two
// liquidations (300,00 and 200,00); creditor F2, with no city, postal code
// nor state, has an invoice "A-15" without series nor municipal key for two
// liquidations of its own; invoice 77 is electronic. February: only an
// electronic invoice. March: none.
TEST(AcompMensNTF, PaperInvoicesWithTheirLiquidations)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    executa(c, {
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, INEST, INSCIM, CEPCI, CEP, UF) VALUES ('F1', 'ALFA LTDA', '01', "
        "'11.222.333/0001-81', '062.123.456/0011', '12.345-6', 'ABADIA DOS ' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DOURADOS', "
        "'38540-000', 'MG')",
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, CEPCI, CEP, UF) VALUES ('F2', 'BETA LTDA', '01', '44.555.666/0001-99', "
        "'  ', NULL, ' ')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES (10, 1, 'N', '02', '01', '03')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (1, 100, 10, '2015-01-05', 'OR', 300, 'F1')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (2, 101, 10, '2015-01-06', 'OR', 200, 'F1')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (3, 102, 10, '2015-01-07', 'OR', 50, 'F2')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (4, 103, 10, '2015-01-08', 'OR', 90, 'F1')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF) VALUES (5, 104, 10, '2015-01-09', 'OR', 25, 'F2')",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '2015-01-10', 300)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 1, '2015-01-12', 200)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 1, '2015-01-12', 50)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 1, '2015-01-13', 45)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 2, '2015-02-14', 45)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (5, 1, '2015-01-14', 25)",
        "INSERT INTO NOTA (CODIGO, NOTA, SERIE, PKEMP, NUMSUB, VALOR, DTLAN, DTVENC, NFE_CHAVE_ACESSO) "
        "VALUES (1, 'A-15', 'A', 1, 1, 300, '2015-01-10', '2015-02-10', 'MUN123')",
        "INSERT INTO NOTA (CODIGO, NOTA, SERIE, PKEMP, NUMSUB, VALOR, DTLAN, DTVENC, NFE_CHAVE_ACESSO) "
        "VALUES (2, 'A-15', 'A', 2, 1, 200, '2015-01-10', '2015-02-10', 'MUN123')",
        "INSERT INTO NOTA (CODIGO, NOTA, SERIE, PKEMP, NUMSUB, VALOR, DTLAN, DTVENC) "
        "VALUES (3, 'A-15', NULL, 3, 1, 50, '2015-01-11', '2015-02-11')",
        "INSERT INTO NOTA (CODIGO, NOTA, SERIE, PKEMP, NUMSUB, VALOR, DTLAN, DTVENC) "
        "VALUES (4, 'A-15', NULL, 5, 1, 25, '2015-01-11', '2015-02-11')",
        "INSERT INTO NOTA (CODIGO, NOTA, SERIE, PKEMP, NUMSUB, VALOR, DTLAN, DTVENC, NFE_CHAVE_ACESSO, NFE_AUTORIZACAO) "
        "VALUES (5, '77', '1', 4, 1, 45, '2015-01-13', '2015-02-13', '31150111222333000181550010000000771000000770', '131150000000077')",
        "INSERT INTO NOTA (CODIGO, NOTA, SERIE, PKEMP, NUMSUB, VALOR, DTLAN, DTVENC, NFE_CHAVE_ACESSO, NFE_AUTORIZACAO) "
        "VALUES (6, '78', '1', 4, 2, 45, '2015-02-14', '2015-03-14', '31150211222333000181550010000000781000000780', '131150000000078')",
    });

    const Caso casos[] = {
        {"NTF", 1,
         {
             // Code 1 went to the electronic invoice 77, which is not written.
             // F2's invoice: without series, its creditor data missing; the
             // municipal key is checked once, the series per liquidation.
             "10;2;02;A-15; ;2;44555666000199; ; ; ; ; ;2; ; ; ;11012015;11022015;75,00;0,00;75,00;",
             "20;A-15; ;2;44555666000199; ;11012015;02003;07012015;102;12012015;1;",
             "20;A-15; ;2;44555666000199; ;11012015;02003;09012015;104;14012015;1;",
             // F1's invoice of two liquidations; the city's line break becomes
             // a blank, after the blank it had.
             "10;3;02;A-15;A;2;11222333000181;0621234560011;123456;ABADIA DOS  DOURADOS;38540000;MG;2; ;MUN123; ;10012015;"
             "10022015;500,00;0,00;500,00;",
             "20;A-15;A;2;11222333000181; ;10012015;02003;05012015;100;10012015;1;",
             "20;A-15;A;2;11222333000181; ;10012015;02003;06012015;101;12012015;1;",
         },
         {{"NOME DA CIDADE DO FORNEC: 44555666000199 - NF A-15", "NÃO INFORMADO.", 1},
          {"CEP FORNEC: 44555666000199 - NF A-15", "NÃO INFORMADO.", 1},
          {"UF FORNEC: 44555666000199 - NF A-15", "NÃO INFORMADO.", 1},
          {"CHAVE DE ACESSO MUNICIPAL", "NÃO INFORMADO.", 2},
          {"SERIE DA NOTA FISCAL", "NÃO INFORMADO.", 2},
          {"SERIE DA NOTA FISCAL", "NÃO INFORMADO.", 3}}},
        // All the month's invoices are electronic: an empty file, and the
        // run warns of it.
        {"NTF", 2, {}, {}},   // no line: the file's warning is all the log holds
        {"NTF", 3, {"99;"}, {}},
    };
    for (const Caso& caso : casos)
        confere(inst, caso);
}

// January: a car (type 1) with its cost centre and a road machine (type 3)
// without make are acquired; the car is fuelled twice and serviced, the
// machine gets diesel and a product of no fleet kind; the car travels once
// with a driver who has a licence category and once with one who has none;
// two gate records have no plate; a truck without cost centre is written
// off. The chamber's fleet, in cost centres of its own, in the same month:
// a car acquired, fuelled and on a trip, an old car auctioned. February:
// ethanol, lubricant and tyres for the car. March: nothing.
TEST(AcompMensCVC, AcquisitionsExpensesTripsAndWriteOffs)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    executa(c, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '1')",
        "INSERT INTO VEICULO_MARCA (CODIGO_MAR, DESCRICAO_MAR) VALUES (1, 'FIAT')",
        "INSERT INTO VEICULO (PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, CHASSI, RENAVAM, AQUISICAO, KMINICIAL) "
        "VALUES ('ABC1234', 1, 1, 'UNO; MILLE', '2012', 'CH1', '123', '2015-01-20', 1000)",
        "INSERT INTO VEICULO (PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, CHASSI, AQUISICAO) "
        "VALUES ('MAQ0001', 3, NULL, 'RETRO', '2014', 'SERIE77', '2015-01-25')",
        "INSERT INTO VEICULO (PLACA, CODIGO_TIPO_VEI, MODELO, ANO, AQUISICAO, BAIXADO, DTBAIXA, TPBAIXA, NOTAEXPBAIXA) "
        "VALUES ('OLD0001', 2, 'F4000', '1998', '1998-05-01', 'S', '2015-01-15', '4', 'ACIDENTE; PERDA TOTAL')",
        "INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, PODER, ORGAO, UNIDADE, PLACA) VALUES (1, 1, '02', '02', '05', 'ABC1234')",
        "INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, PODER, ORGAO, UNIDADE) VALUES (2, 1, '02', '02', '06')",
        "INSERT INTO VEICULO (PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, CHASSI, RENAVAM, AQUISICAO, KMINICIAL) "
        "VALUES ('CAM0001', 1, 1, 'PALIO', '2014', 'CH9', '999', '2015-01-22', 400)",
        "INSERT INTO VEICULO (PLACA, CODIGO_TIPO_VEI, CODIGO_MARCA_VEI, MODELO, ANO, AQUISICAO, BAIXADO, DTBAIXA, TPBAIXA, NOTAEXPBAIXA) "
        "VALUES ('CAM0002', 1, 1, 'UNO', '2001', '2001-03-01', 'S', '2015-01-18', '1', 'LEILAO')",
        "INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, PODER, ORGAO, UNIDADE, PLACA) VALUES (3, 2, '01', '01', '01', 'CAM0001')",
        "INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, PODER, ORGAO, UNIDADE, PLACA) VALUES (4, 2, '01', '01', '02', 'CAM0002')",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('G1', 'GASOLINA', 'C', 'G')",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('E1', 'ETANOL', 'C', 'A')",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('D1', 'DIESEL', 'C', 'D')",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO) VALUES ('L1', 'LUBRIFICANTE', 'L')",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO) VALUES ('P1', 'PNEU', 'P')",
        "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO) VALUES ('S1', 'MANUTENCAO', 'S')",
        "INSERT INTO CADEST (CADPRO, DISC1) VALUES ('X1', 'OUTRO')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES (10, 1, 'N', '02', '01', '03')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (1, 100, 10, '2015-01-02', 'OR', 5000)",
        "INSERT INTO REQUI (REQUI, NEMPG_REQUI, PKEMP_REQUI, DTPAG) VALUES (1, 100, 1, '2015-01-10')",
        "INSERT INTO REQUI (REQUI, NEMPG_REQUI, PKEMP_REQUI, DTPAG) VALUES (2, 100, 1, '2015-01-20')",
        "INSERT INTO REQUI (REQUI, NEMPG_REQUI, PKEMP_REQUI, DTPAG) VALUES (3, 100, 1, '2015-02-10')",
        "INSERT INTO REQUI (REQUI, NEMPG_REQUI, PKEMP_REQUI, DTPAG) VALUES (4, 100, 1, '2015-01-26')",
        "INSERT INTO REQUI (REQUI, NEMPG_REQUI, PKEMP_REQUI, DTPAG) VALUES (5, 100, 1, '2015-01-23')",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (5, 1, 'G1', 'CAM0001', 20, 100, 500, 3)",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (1, 1, 'G1', 'ABC1234', 40, 200, 1100, 1)",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (2, 1, 'G1', 'ABC1234', 30, 150, 1500, 1)",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (2, 2, 'S1', 'ABC1234', 2, 180, 1500, 1)",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (4, 1, 'D1', 'MAQ0001', 10.5, 52.5, 300, 2)",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (4, 2, 'X1', 'MAQ0001', 1, 10, 300, 2)",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (3, 1, 'E1', 'ABC1234', 35, 175, 1800, 1)",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (3, 2, 'L1', 'ABC1234', 1, 30, 1800, 1)",
        "INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, PLACA, QUAN2, VATO2, KM, CODCCUSTO) VALUES (3, 3, 'P1', 'ABC1234', 4, 600, 1800, 1)",
        "INSERT INTO MOTOR (COD, NOME, CREDTPA) VALUES (1, 'JOSE', 'D')",
        "INSERT INTO MOTOR (COD, NOME, CREDTPA) VALUES (2, 'PEDRO', ' ')",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, LOCAL, CODMOTOR) VALUES (1, 'ABC1234', '2015-01-12 08:00', "
        "'2015-01-12 18:00', 'BELO HORIZONTE -' || ASCII_CHAR(13) || ASCII_CHAR(10) || ' CENTRO', 1)",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, LOCAL, CODMOTOR) VALUES (2, 'ABC1234', '2015-01-13 08:00', "
        "'2015-01-13 12:00', 'PATOS DE MINAS', 2)",
        "INSERT INTO PORTARIA (CODIGO, PLACA, ENTRADA, LOCAL, CODMOTOR) VALUES (3, NULL, '2015-01-14 10:00', 'ENTREGA', 1)",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, LOCAL, CODMOTOR) VALUES (4, NULL, '2015-01-15 10:00', 'ENTREGA', 1)",
        "INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, ENTRADA, LOCAL, CODMOTOR) VALUES (5, 'CAM0001', '2015-01-26 08:00', "
        "'2015-01-26 18:00', 'ASSEMBLEIA', 1)",
    });

    // The place's line break is a blank beside the one it had.
    const std::string local = QStringLiteral("BELO HORIZONTE -  CENTRO").leftJustified(250).toStdString();
    const std::string viagem = "30;02;02005;ABC1234;" + local + ';' + local + ";1;1;1;07;";
    const Caso casos[] = {
        {"CVC", 1,
         {
             // A road vehicle by plate, chassis and registration, in its cost
             // centre's unit; a machine by serial number, in the screen's unit.
             "10;02;02005;ABC1234;03;99;UNO, MILLE;FIAT;UNO, MILLE;2012;ABC1234;CH1;123; ;01; ; ;01;",
             "10;02;02001;MAQ0001;02;02;RETRO; ;RETRO;2014; ; ; ;SERIE77;01; ; ;01;",
             // January starts from the odometer of the year's start.
             "20;02;02005;ABC1234;2;02003;100;02012015;1000;1500;02;70,0000;350,00;GASOLINA;1;",
             "20;02;02005;ABC1234;2;02003;100;02012015;1000;1500;09;2,0000;180,00;MANUTENCAO;1;",
             "20;02;02006;MAQ0001;2;02003;100;02012015; ;300;04;10,5000;52,50;DIESEL;1;",
             "20;02;02006;MAQ0001;2;02003;100;02012015; ;300;99;1,0000;10,00;OUTRO;1;",
             // Only the trip with a plate and a driver's category; its unit is the vehicle's.
             viagem.c_str(),
             // Written off after an accident: kind 07. No cost centre names
             // the truck: it is the municipality's, in the screen's unit.
             "40;02;02001;OLD0001;07;ACIDENTE, PERDA TOTAL; ;",
         },
         {{"Marca sem informação!", "NÃO INFORMADO.", 2}}},
        // Other months start from the lowest odometer of their requisitions.
        {"CVC", 2,
         {
             "20;02;02005;ABC1234;2;02003;100;02012015;1800;1800;01;35,0000;175,00;ETANOL;1;",
             "20;02;02005;ABC1234;2;02003;100;02012015;1800;1800;06;1,0000;30,00;LUBRIFICANTE;1;",
             "20;02;02005;ABC1234;2;02003;100;02012015;1800;1800;08;4,0000;600,00;PNEU;1;",
         },
         {}},
        {"CVC", 3, {"99;"}, {}},
    };
    for (const Caso& caso : casos)
        confere(inst, caso);

    // The chamber sends its own fleet in every section, and nothing of the
    // prefeitura's (nor the truck that no cost centre names).
    const std::string assembleia = QStringLiteral("ASSEMBLEIA").leftJustified(250).toStdString();
    const std::string viagemCamara = "30;01;01001;CAM0001;" + assembleia + ';' + assembleia + ";1;1;1;07;";
    confere(inst,
            {"CVC", 1,
             {
                 "10;01;01001;CAM0001;03;99;PALIO;FIAT;PALIO;2014;CAM0001;CH9;999; ;01; ; ;01;",
                 "20;01;01001;CAM0001;2;02003;100;02012015;400;500;02;20,0000;100,00;GASOLINA;1;",
                 viagemCamara.c_str(),
                 "40;01;01002;CAM0002;01;LEILAO; ;",
             },
             {}},
            2);
    confere(inst, {"CVC", 2, {"99;"}, {}}, 2);
}

} // namespace
