// REGADESAO and DISPENSA: price-registration adhesions and dispensations
// homologated in the month.

#include "support/licitacoes.h"

#include "format/helpers.h"

using namespace sicom;
using test::doTipo;
using test::linha;

namespace {

// An adhesion of entity 1 homologated on 10/03/2015: items 1 and 2 in lot
// 0001, item 3 in lot 0002, awarded in session 2 (the last) to F1 with the
// survey's winning quote.
void adesao(db::Connection& c, int numlic, const QString& proclic, const QString& licit, const QString& carona)
{
    // Process numlic of entity 1, homologated on 2015-03-10. The extra column list and the values
    // list must stay in the same order. The carona flag goes in as a quoted literal. The
    // description's CR LF pair is expected to come out as a single space: REGISTRO DE PREÇOS DE
    // COMBUSTÍVEIS.
    test::processo(c, numlic, 1, proclic, licit, QStringLiteral("2015-03-10"),
                   QStringLiteral("REGISTROPRECO, CARONA, DTORD, NUMPRO, DISCR, DISCR7"),
                   QStringLiteral("'S', '%1', '2015-02-02', '7/2015', 'REGISTRO DE PREÇOS' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
                                  "'DE COMBUSTÍVEIS', 'Menor Preco - GLOBAL'")
                       .arg(carona));
    // For numlic 1 this gives A0041/15. The expected record 10 of that process carries 0041 as its
    // number, so process 3 becomes 0043.
    const QString orc = QStringLiteral("A00%1/15").arg(numlic + 40);
    // Two validity rows and two publications. The expected record takes 09032016 from the row
    // flagged 'S' and 03022015 from the earlier publication, not the first one inserted.
    test::executa(c, {
        QStringLiteral("INSERT INTO CADORC (NUMORC, NUMLIC, DTORC) VALUES ('%1', %2, '2015-01-20')").arg(orc).arg(numlic),
        QStringLiteral("INSERT INTO REGPRECODOC VALUES (%1, 1, '2015-06-30', 'N')").arg(numlic),
        QStringLiteral("INSERT INTO REGPRECODOC VALUES (%1, 2, '2016-03-09', 'S')").arg(numlic),
        QStringLiteral("INSERT INTO PUBLICLIC (NUMLIC, DTPUB) VALUES (%1, '2015-02-05')").arg(numlic),
        QStringLiteral("INSERT INTO PUBLICLIC (NUMLIC, DTPUB) VALUES (%1, '2015-02-03')").arg(numlic),
        QStringLiteral("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (%1, 1)").arg(numlic),
        QStringLiteral("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (%1, 2)").arg(numlic),
    });
    // Indexed by item - 1. Items 1 and 2 share lot 0001 and item 3 is in lot 0002, which gives the
    // two record 11 lines per adhesion.
    const char* const lotes[] = {"LOTE0001", "LOTE0001", "LOTE0002"};
    for (int item = 1; item <= 3; ++item) {
        const QString lote = QString::fromLatin1(lotes[item - 1]);
        // Each item is planned and awarded to F1 in the same lot, so the lot split is the same on
        // both sides.
        test::itemPlanejado(c, numlic, item, QStringLiteral("001.001"), 10, 1, lote);
        test::adjudica(c, numlic, item, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("3"), QStringLiteral("10"), lote);
        // F1 quotes 3 and F2 quotes 3.5 for every item, on the survey tied to the process above.
        test::executa(c, {
            QStringLiteral("INSERT INTO ICADORC VALUES ('%1', %2, 10)").arg(orc).arg(item),
            QStringLiteral("INSERT INTO VCADORC VALUES ('%1', %2, 'F1', 3, 'F1')").arg(orc).arg(item),
            QStringLiteral("INSERT INTO VCADORC VALUES ('%1', %2, 'F2', 3.5, 'F1')").arg(orc).arg(item),
        });
    }
}

// REGADESAO for month 3. An adhesion flagged 'S' is written with its lots, and an adhesion whose
// items have no lot is written without lot records. A process flagged 'N' is left out.
TEST(AcompMensREGADESAO, AdhesionsOfTheMonthWithTheirLots)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // Shared registrations used by every process below, such as supplier F1.
    test::cadastrosLicitacao(c);
    // Written as 0041 with modality 2 and lot flag 1, followed by its two lot records.
    adesao(c, 1, QStringLiteral("000012/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("S"));
    // A price registration of its own: not an adhesion.
    adesao(c, 2, QStringLiteral("000013/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("N"));
    // A price taking whose items are in no lot.
    adesao(c, 3, QStringLiteral("000014/15"), QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("S"));
    // Process 3 is switched to per-item judgement. This and the next line make its record 10 end
    // in 2 with no record 11.
    c.execute(QStringLiteral("UPDATE CADLIC SET DISCR7 = 'Menor Preco - ITEM' WHERE NUMLIC = 3"));
    c.execute(QStringLiteral("UPDATE CADPROLIC SET LOTELIC = NULL WHERE NUMLIC = 3"));
    // A responsible for phase 0, valid for all of 2015, supplies the CPF at field 16 of each
    // record 10.
    c.execute(QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 0, 'S2', '2015-01-01', '2015-12-31')"));

    // Month 3 matches the March homologation date, so all three processes are candidates.
    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("REGADESAO"), 3);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Only the number, process, modality and lot flag vary between adhesions. The process appears
    // as 000012 with the /15 suffix dropped, and the number in the record as 72015.
    auto r10 = [](const QString& nro, const QString& processo, const QString& modalidade, const QString& lote) {
        return linha({"10", "02", "02005", nro, "2015", "02022015", "PREFEITURA MUNICIPAL DE SÃO JOÃO", "2015", processo, modalidade, "72015",
                      "02022015", "09032016", "1", "03022015", "REGISTRO DE PREÇOS DE COMBUSTÍVEIS", "22255588846", "1", lote});
    };
    // Process 2 ('N') produces no lines at all. Process 3 (0043) follows 0041's lot records
    // directly.
    const QStringList esperado = {
        r10("0041", "000012", "2", "1"),
        linha({"11", "02", "02005", "0041", "2015", "0001", "LOTE NRO: 0001"}),
        linha({"11", "02", "02005", "0041", "2015", "0002", "LOTE NRO: 0002"}),
        r10("0043", "000014", "1", "2"),
    };
    // Compared as one joined string so a mismatch prints the whole file.
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    EXPECT_TRUE(s.log.empty());

    // Without a responsible for adhesions: the CPF is logged and left empty.
    c.execute(QStringLiteral("DELETE FROM TCEMG_RESPFASELIC"));
    // The same month run again after deleting the phase 0 responsible.
    const test::SaidaGerador sem = test::geraArquivo(inst, QStringLiteral("REGADESAO"), 3);
    // A missing CPF does not drop a record: both record 10 lines and both record 11 lines are
    // still there.
    ASSERT_EQ(sem.linhas.size(), 4);
    // The empty CPF is written as a single space, not as an empty field.
    EXPECT_EQ(sem.linhas[0].section(u';', 16, 16).toStdString(), " ");
    test::confereErros(sem, QStringLiteral("REGADESAO"),
                       {{1, QStringLiteral("CPF do Responsável pela Adesão a Registro de Preço"),
                         QStringLiteral("Não informado para processo: 0041/2015"),
                         QStringLiteral("Informar em: Configurações > Resp.Licitação > fase 0.")},
                        {4, QStringLiteral("CPF do Responsável pela Adesão a Registro de Preço"),
                         QStringLiteral("Não informado para processo: 0043/2015"),
                         QStringLiteral("Informar em: Configurações > Resp.Licitação > fase 0.")}});

    // Nothing in another month.
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("REGADESAO"), 2).linhas, QStringList{QStringLiteral("99;")});
}

// A dispensation of entity 1 homologated on 10/03/2015 with F1's reason,
// its publication and its justification (its items are added apart).
void dispensa(db::Connection& c, int numlic, const QString& proclic, const QString& licit, const QString& execucao)
{
    // DATAE is expected as 20022015. The LF in DETALHE comes out as a space: BOMBA PARADA SEM
    // PEÇA. execucao is raw SQL, so callers pass NULL or a quoted literal.
    test::processo(c, numlic, 1, proclic, licit, QStringLiteral("2015-03-10"),
                   QStringLiteral("DATAE, DISCR, DETALHE, DISCR7, EXECUCAO_OBRA"),
                   QStringLiteral("'2015-02-20', 'CONSERTO DE BOMBA', 'BOMBA PARADA' || ASCII_CHAR(10) || 'SEM PEÇA', "
                                  "'Menor Preco - ITEM', %1")
                       .arg(execucao));
    // The publication supplies date 12032015 and vehicle DIÁRIO OFICIAL. PROLIC supplies F1's
    // reason, MENOR PREÇO.
    test::executa(c, {
        QStringLiteral("INSERT INTO PUBLICLIC VALUES (%1, '2015-03-12', 'DIÁRIO OFICIAL')").arg(numlic),
        QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF, OBS) VALUES (%1, 'F1', 'MENOR PREÇO')").arg(numlic),
    });
}

// Only the EXECUCAO_OBRA value decides whether a dispensation of the month gets a record 10.
TEST(AcompMensDISPENSA, WorksDispensationsByTheirExecutionFlag)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    // Written: NULL, blank and '2'; left out: '1' (reported with the works).
    const struct {
        // SQL text spliced into the INSERT as is.
        const char* execucao;
        // Whether a record 10 for this process is expected in the output.
        bool escrito;
    } casos[] = {{"NULL", true}, {"' '", true}, {"'2'", true}, {"'1'", false}};
    // Counts 1 to 4 alongside casos, giving processes 000001/15 to 000004/15.
    int numlic = 0;
    for (const auto& caso : casos) {
        ++numlic;
        dispensa(c, numlic, QStringLiteral("%1/15").arg(numlic, 6, 10, QLatin1Char('0')), QStringLiteral("OBRA DISPENSA"),
                 QString::fromLatin1(caso.execucao));
        // Each case gets a single item awarded to F1, so the execution flag is the only difference
        // between them.
        test::itemPlanejado(c, numlic, 1, QStringLiteral("001.001"), 10, 1);
        test::adjudica(c, numlic, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("2"), QStringLiteral("5"), {}, 1);
    }
    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("DISPENSA"), 3);
    QStringList escritos;
    // Field 4 of record 10 holds the process number, for example 000001.
    for (const QString& l : doTipo(s, QStringLiteral("10")))
        escritos << l.section(u';', 4, 4);
    // Reset so the second loop rebuilds the same numbers in the same order.
    numlic = 0;
    for (const auto& caso : casos) {
        ++numlic;
        // The number is zero-padded to six digits (1 gives 000001) to match field 4.
        EXPECT_EQ(escritos.contains(QStringLiteral("%1").arg(numlic, 6, 10, QLatin1Char('0'))), caso.escrito) << caso.execucao;
    }
}

// Record types 10 to 17 for a per-item dispensation and a by-lot unenforceability, followed by
// item numbering under each purchase parameter.
TEST(AcompMensDISPENSA, ProcessRecordsByItemAndByLot)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    // Without purchase parameters the items are numbered by the process
    // (the grouped numbers are the item + 4).
    // 000021: by item, one item won by F1.
    dispensa(c, 1, QStringLiteral("000021/15"), QStringLiteral("DISPENSA"), QStringLiteral("NULL"));
    // One item, code 001.001, written as 001001 in records 12, 15 and 17.
    test::itemPlanejado(c, 1, 1, QStringLiteral("001.001"), 10, 1);
    test::adjudica(c, 1, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("2"), QStringLiteral("5"), {}, 1);
    // 000022: an unenforceability by lot: item 1 in lot 0001 won by F1,
    // item 2 in lot 0002 won by F2, each with a reason.
    dispensa(c, 2, QStringLiteral("000022/15"), QStringLiteral("INEXIGIBILIDADE"), QStringLiteral("'2'"));
    // Per-lot judgement is what brings out records 11 and 13 for process 2.
    c.execute(QStringLiteral("UPDATE CADLIC SET DISCR7 = 'Menor Preco - GLOBAL' WHERE NUMLIC = 2"));
    // F1's reason now leads, so record 10 of 000022 shows ÚNICO FORNECEDOR and not F2's reason.
    c.execute(QStringLiteral("UPDATE PROLIC SET OBS = 'ÚNICO FORNECEDOR' WHERE NUMLIC = 2"));
    c.execute(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF, OBS) VALUES (2, 'F2', 'NOTÓRIA ESPECIALIZAÇÃO')"));
    // Item 1 goes to LOTE0001 with code 001.001 and F1. Item 2 goes to LOTE0002 with code 002.001
    // and F2.
    for (int item = 1; item <= 2; ++item) {
        const QString lote = QStringLiteral("LOTE000%1").arg(item);
        test::itemPlanejado(c, 2, item, QStringLiteral("00%1.001").arg(item), 10, 1, lote);
        test::adjudica(c, 2, item, QStringLiteral("00%1.001").arg(item), item == 1 ? QStringLiteral("F1") : QStringLiteral("F2"),
                       QStringLiteral("4"), QStringLiteral("3"), lote, 1);
    }
    // ITEM_AG makes each grouped number item + 4, so item 1 becomes 5. VATOF comes out as 12,5000
    // in every record 17.
    test::executa(c, {
        QStringLiteral("UPDATE CADPROLIC SET ITEM_AG = ITEM + 4"),
        QStringLiteral("UPDATE CADPRO_FINAL SET VATOF = 12.5"),
        // The survey of 000022 splits only item 1 over an expense record.
        QStringLiteral("INSERT INTO CADORC (NUMORC, NUMLIC, DTORC) VALUES ('D2', 2, '2015-02-10')"),
        QStringLiteral("INSERT INTO ICADORC VALUES ('D2', 1, 3)"),
        QStringLiteral("INSERT INTO ICADORC VALUES ('D2', 2, 3)"),
        QStringLiteral("INSERT INTO ICADORC_FIC VALUES ('D2', 1, 10, 12, 3)"),
        QStringLiteral("INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (1, 10, 10)"),
        // Responsibles on duty on 10/03: phases 1 to 9; only 1 to 7 are written.
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 1, 'S1', '2015-01-01', '2015-12-31')"),
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 7, 'S2', '2015-01-01', '2015-12-31')"),
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 8, 'S3', '2015-01-01', '2015-12-31')"),
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 9, 'S3', '2015-01-01', '2015-12-31')"),
        // F1's certificates as the purchase module seeds them; F1 renewed its INSS.
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'CERTIDÃO DE REGULARIDADE DO INSS (INSS)', 'I-2', '2015-01-05', '2015-07-04')"),
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'CERTIDÃO DE REGULARIDADE DO INSS (INSS)', 'I-1', '2014-07-05', '2015-01-04')"),
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)', 'G-1', '2015-02-01', '2015-03-02')"),
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)', 'T-1', '2015-01-10', '2015-07-09')"),
    });

    // Month 3, the month both processes were homologated.
    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("DISPENSA"), 3);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Records 10, 11, 16 and 17 use unit 02005, while records 12 to 15 use 02001.
    const QStringList p21 = {"02", "02005", "2015", "000021"}, p22 = {"02", "02005", "2015", "000022"};
    const QStringList u21 = {"02", "02001", "2015", "000021"}, u22 = {"02", "02001", "2015", "000022"};
    const QString f1 = QStringLiteral("11222333000181"), f2 = QStringLiteral("22333444000190");
    // Number, start and end (ddMMyyyy) for each of INSS, FGTS and CNDT. INSS is the I-1 row, not
    // the renewal I-2.
    const QStringList certidoesF1 = {"I-1", "05072014", "04012015", "G-1", "01022015", "02032015", "T-1", "10012015", "09072015"};
    // F2 has no certificate rows, so all nine certificate fields are empty. Its third field is
    // empty too.
    const QStringList semCertidoes = {"", "", "", "", "", "", "", "", ""};
    // Lines are grouped by process, 000021 before 000022, and within each process by record type.
    // Within a type they follow item or lot order.
    const QStringList esperado = {
        linha(QStringList{"10"} + p21 + QStringList{"1", "20022015", "2", "CONSERTO DE BOMBA", "BOMBA PARADA SEM PEÇA", "MENOR PREÇO",
                                                   "12032015", "DIÁRIO OFICIAL", "2"}),
        linha(QStringList{"12"} + u21 + QStringList{"1", "001001", "1"}),
        linha(QStringList{"14"} + u21 + QStringList{"1", "1", "11144477735"}),
        linha(QStringList{"14"} + u21 + QStringList{"1", "7", "22255588846"}),
        linha(QStringList{"15"} + u21 + QStringList{"1", "", "001001", "3,4560", "100,0000"}),
        linha(QStringList{"16"} + p21 + QStringList{"1", "02", "02005", "10", "301", "0008", "2008", "", "339030", "102", "10,00"}),
        linha(QStringList{"17"} + p21 + QStringList{"1", "2", f1, "062.123.456.0078", "MG"} + certidoesF1 +
              QStringList{"", "001001", "100,0000", "12,5000"}),
        // The first reason in supplier order; one process, two winners.
        linha(QStringList{"10"} + p22 + QStringList{"2", "20022015", "2", "CONSERTO DE BOMBA", "BOMBA PARADA SEM PEÇA", "ÚNICO FORNECEDOR",
                                                   "12032015", "DIÁRIO OFICIAL", "1"}),
        linha(QStringList{"11"} + p22 + QStringList{"2", "0001", test::pad("LOTE NRO: 0001", 250)}),
        linha(QStringList{"11"} + p22 + QStringList{"2", "0002", test::pad("LOTE NRO: 0002", 250)}),
        linha(QStringList{"12"} + u22 + QStringList{"2", "001001", "1"}),
        linha(QStringList{"12"} + u22 + QStringList{"2", "002001", "2"}),
        linha(QStringList{"13"} + u22 + QStringList{"2", "0001", "1"}),
        linha(QStringList{"14"} + u22 + QStringList{"2", "1", "11144477735"}),
        linha(QStringList{"14"} + u22 + QStringList{"2", "7", "22255588846"}),
        linha(QStringList{"15"} + u22 + QStringList{"2", "", "001001", "3,4560", "100,0000"}),
        linha(QStringList{"15"} + u22 + QStringList{"2", "", "002001", "3,4560", "100,0000"}),
        linha(QStringList{"17"} + p22 + QStringList{"2", "2", f1, "062.123.456.0078", "MG"} + certidoesF1 +
              QStringList{"0001", "001001", "100,0000", "12,5000"}),
        linha(QStringList{"17"} + p22 + QStringList{"2", "2", f2, "", "MG"} + semCertidoes +
              QStringList{"0002", "002001", "100,0000", "12,5000"}),
    };
    // Compared as one joined string, so order and every field count.
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    // Every required text is filled in, so nothing is logged.
    EXPECT_TRUE(s.log.empty());

    // The item number by the purchase parameter: the grouped one with
    // AGRUPACAO NULL or '1', the process's own otherwise or without the row.
    const struct {
        // Statement run before the case. The effects carry over, so each row depends on the
        // previous ones.
        const char* sql;
        // Expected field 7 of the first record 12. The grouped 5 is 1 + 4, and the process's own
        // number is 1.
        const char* nroItem;
    } parametros[] = {
        {"INSERT INTO PARAMCOPRAS VALUES (1, NULL)", "5"},
        {"UPDATE PARAMCOPRAS SET AGRUPACAO = '1'", "5"},
        {"UPDATE PARAMCOPRAS SET AGRUPACAO = '2'", "1"},
        {"DELETE FROM PARAMCOPRAS", "1"},
    };
    // The order matters: the row is inserted with NULL, set to '1', then set to '2', and finally
    // removed.
    for (const auto& p : parametros) {
        c.execute(QString::fromLatin1(p.sql));
        // The first record 12 belongs to process 000021, item 1.
        const QStringList r12 = doTipo(test::geraArquivo(inst, QStringLiteral("DISPENSA"), 3), QStringLiteral("12"));
        ASSERT_FALSE(r12.isEmpty()) << p.sql;
        // Field 7 follows the two type, the four key fields and the process index.
        EXPECT_EQ(r12.front().section(u';', 7, 7).toStdString(), p.nroItem) << p.sql;
    }
}

// A dispensation with no detail, reason, publication date or vehicle still produces lines. Each
// missing text is logged against record 10.
TEST(AcompMensDISPENSA, MissingTextsAreLogged)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    // Created without the extra columns, so DETALHE and DATAE stay unset.
    test::processo(c, 1, 1, QStringLiteral("000031/15"), QStringLiteral("DISPENSA"), QStringLiteral("2015-03-10"));
    // No OBS, so the supplier reason is missing.
    c.execute(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, 'F1')"));
    // The publication row exists but has neither date nor vehicle, which gives two separate
    // errors.
    c.execute(QStringLiteral("INSERT INTO PUBLICLIC (NUMLIC) VALUES (1)"));
    test::itemPlanejado(c, 1, 1, QStringLiteral("001.001"), 10, 1);
    test::adjudica(c, 1, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("2"), QStringLiteral("5"), {}, 1);

    // Month 3 matches the homologation date above.
    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("DISPENSA"), 3);
    // Missing texts do not suppress the output.
    ASSERT_FALSE(s.linhas.isEmpty());
    test::confereErros(s, QStringLiteral("DISPENSA"),
                       {{1, QStringLiteral("Justificativa da Dispensa"),
                         QStringLiteral("Justificativa da Dispensa deve ser informado: 000031/2015"),
                         QStringLiteral("Informar em: COMPRAS > Cad.Licitação > Aba Informações > Campo Detalhamento do Objeto")},
                        {1, QStringLiteral("Razão da escolha do Fornecedor da Dispensa"),
                         QStringLiteral("Razão da escolha do Fornecedor da Dispensa deve ser informado: 000031/2015"),
                         QStringLiteral("Informar em: COMPRAS > Cad.Licitação > Fase Proponentes/Credenciamento > Campo Motivo")},
                        {1, QStringLiteral("Data de Publicação"),
                         QStringLiteral("Data de Publicação do Termo de Ratificação da Dispensa/Inexigibilidade deve ser informado: 000031/2015"),
                         QStringLiteral("Informar em: COMPRAS > Cad.Licitação > Publicações")},
                        {1, QStringLiteral("Veículo de divulgação"),
                         QStringLiteral("Nome do veículo de divulgação da Dispensa deve ser informado: 000031/2015"),
                         QStringLiteral("Informar em: COMPRAS > Cad.Licitação > Publicações")}});
}

} // namespace
