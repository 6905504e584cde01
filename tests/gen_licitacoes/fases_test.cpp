// RESPLIC, HABLIC, JULGLIC, HOMOLIC and PARELIC: the stages of the
// competitive processes homologated in the month.

#include "support/licitacoes.h"

#include "format/helpers.h"

using namespace sicom;
using test::ErroEsperado;
using test::linha;

namespace {

// The four fields that follow the record type in every record of process 000012/15: organ, unit,
// year and number. The two-digit year of "000012/15" is written as 2015 and the number keeps its
// six digits; tests build expected lines by joining these with linha.
const QStringList kPrefixo12 = {QStringLiteral("02"), QStringLiteral("02005"), QStringLiteral("2015"), QStringLiteral("000012")};
// The same four leading fields for the auction 000013/15 of entity 1. It shares organ 02 and unit
// 02005 with kPrefixo12, so the two processes differ only in the number field.
const QStringList kPrefixo13 = {QStringLiteral("02"), QStringLiteral("02005"), QStringLiteral("2015"), QStringLiteral("000013")};

// The invitation 000012/15 of entity 1 homologated on 10/03/2015 (one
// planned item, awarded to F1 in session 2), and the auction 000013/15
// homologated on 11/03/2015 (a price registration with no session date,
// item 1 in lot 0001 awarded to F3).
void doisProcessos(db::Connection& c)
{
    // The column list and the value list are paired by position. DTREAL 02/02 comes back as the
    // session date 02022015 in HABLIC and JULGLIC, and DTADJ 09/03 as the adjudication date
    // 09032015 in HOMOLIC.
    test::processo(c, 1, 1, QStringLiteral("000012/15"), QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("2015-03-10"),
                   QStringLiteral("REGISTROPRECO, DTREAL, DTENV, DTADJ"), QStringLiteral("'N', '2015-02-02', '2015-02-02', '2015-03-09'"));
    // Product code 001.001 is written without its dot, as 001001, in the item fields of JULGLIC
    // and HOMOLIC.
    test::itemPlanejado(c, 1, 1, QStringLiteral("001.001"), 10, 1);
    // Price and quantity are given as text and come back with a decimal comma and four places.
    // Here 3.4567 and 100 become 3,4567 and 100,0000.
    test::adjudica(c, 1, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("3.4567"), QStringLiteral("100"));
    // DTREAL is left out here, so JULGLIC writes an empty session date for 000013 and logs it.
    // Because REGISTROPRECO is 'S', HOMOLIC leaves the adjudication date empty even though DTADJ
    // is given.
    test::processo(c, 2, 1, QStringLiteral("000013/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-11"),
                   QStringLiteral("REGISTROPRECO, DTENV, DTADJ"), QStringLiteral("'S', '2015-02-25', '2015-03-10'"));
    // The lot code LOTE0001 is reported as 0001 in the lot field of the item records.
    test::itemPlanejado(c, 2, 1, QStringLiteral("001.001"), 10, 1, QStringLiteral("LOTE0001"));
    test::adjudica(c, 2, 1, QStringLiteral("001.001"), QStringLiteral("F3"), QStringLiteral("20"), QStringLiteral("10"),
                   QStringLiteral("LOTE0001"));
}

TEST(AcompMensRESPLIC, PhaseResponsiblesAndCommissionMembers)
{
    // Every test follows the same order: a fresh installation in a temporary directory, then the
    // shared registrations, then its processes. Nothing carries over between tests.
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    doisProcessos(c);
    // Once process 2's awards are deleted, only 000012 is opened, so the entity's expected records
    // below all carry kPrefixo12.
    c.execute(QStringLiteral("DELETE FROM CADPRO_FINAL WHERE NUMLIC = 2"));   // 000013 has nothing awarded
    // The chamber's process of the same number and year.
    test::processo(c, 8, 2, QStringLiteral("000012/15"), QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("2015-03-10"));
    // Planned with expense record 20 and entity 2, the chamber's. Its records appear only when the
    // file is generated for entity 2, below.
    test::itemPlanejado(c, 8, 1, QStringLiteral("002.001"), 20, 2);
    test::adjudica(c, 8, 1, QStringLiteral("002.001"), QStringLiteral("F7"), QStringLiteral("10"), QStringLiteral("1"));
    // TCEMG_RESPFASELIC rows are entity, phase, responsible, start and end. Only S1 (phase 1) and
    // R4 (phase 6) are expected. Record 10 lists phase 1 before phase 6, although phase 6 is
    // inserted first.
    test::executa(c, {
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('R4', 'RITA', '02', '444.777.000-68')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('R5', 'RUI', '02', '555.888.111-79')"),
        // On duty on 10/03: phase 1 all year, phase 6 from that day.
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 6, 'R4', '2015-03-10', '2015-03-31')"),
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 1, 'S1', '2015-01-01', '2015-12-31')"),
        // Ended the day before; phase 0; started in an earlier year; starts
        // after March; another entity's.
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 2, 'S2', '2015-01-01', '2015-03-09')"),
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 0, 'S3', '2015-01-01', '2015-12-31')"),
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 7, 'S3', '2014-07-01', '2015-12-31')"),
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 5, 'S3', '2015-04-01', '2015-12-31')"),
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (2, 3, 'R5', '2015-01-01', '2015-12-31')"),
        QStringLiteral("INSERT INTO COMISSAO VALUES (1, 1, 'COMISSÃO PERMANENTE', 'P', '15/2015', '2015-01-02', '2015-01-02', '2015-12-31')"),
        QStringLiteral("INSERT INTO COMISSAO VALUES (2, 2, 'COMISSÃO ESPECIAL', 'E', '3/2015', '2015-01-05', NULL, '2015-12-31')"),
        QStringLiteral("INSERT INTO LICITCOMISS VALUES (1, 1)"),
        QStringLiteral("INSERT INTO LICITCOMISS VALUES (2, 1)"),
        QStringLiteral("INSERT INTO LICITCOMISS VALUES (8, 2)"),
        QStringLiteral("INSERT INTO MEMBROS VALUES (2, '555.888.111-79', 'RUI', 'Membro', 'Servidor Efetivo')"),
    });
    // Role and kind of post of each member of the permanent commission, in CPF order.
    struct Membro {
        // One permanent commission member. cargo is the role text stored and written padded. tipo
        // is the kind of post and may be null.
        const char* cpf;
        const char* cargo;
        const char* tipo;
        // atribuicao and natureza are the codes the generator must derive from cargo and tipo. For
        // example, Presidente with Servidor Efetivo gives 3 and 1, Apoio gives 2 like Membro, and
        // a null tipo gives 6 like Contratado.
        const char* atribuicao;
        const char* natureza;
    } membros[] = {
        {"100.100.100-10", "Leiloeiro", "Agente Político", "1", "4"},
        {"200.200.200-20", "Membro", "Emprego Temporário", "2", "2"},
        {"300.300.300-30", "Presidente", "Servidor Efetivo", "3", "1"},
        {"400.400.400-40", "Secretario", "Cargo Comissão", "4", "3"},
        {"500.500.500-50", "Servidor Designado", "Contratado", "5", "6"},
        {"600.600.600-60", "Pregoeiro", nullptr, "6", "6"},
        {"700.700.700-70", "Apoio", "Servidor Efetivo", "2", "1"},
    };
    // A null tipo is bound as an empty db::Param, so the column is stored as NULL rather than as
    // an empty string.
    for (const Membro& m : membros)
        c.execute(QStringLiteral("INSERT INTO MEMBROS VALUES (1, ?, 'MEMBRO', ?, ?)"),
                  {m.cpf, m.cargo, m.tipo ? db::Param(m.tipo) : db::Param()});

    // The third argument is the month, March. The chamber's run below passes entity 2 as a fourth
    // argument.
    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("RESPLIC"), 3);
    // This stops the test at once, showing the generator's own message, when no file was written.
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Record 10 holds the phase and the responsible's CPF reduced to digits. R4's 444.777.000-68
    // becomes 44477700068.
    QStringList esperado = {linha(QStringList{"10"} + kPrefixo12 + QStringList{"1", "11144477735"}),
                            linha(QStringList{"10"} + kPrefixo12 + QStringList{"6", "44477700068"})};
    // Record 20 holds the commission data, then the member's CPF digits, the role code, the role
    // padded to 50 and the nature code. The permanent commission's kind 'P' is expected as 2.
    for (const Membro& m : membros)
        esperado << linha(QStringList{"20"} + kPrefixo12 +
                          QStringList{"2", "1", "15/2015", "02012015", "02012015", "31122015", SoNumeros(QString::fromUtf8(m.cpf)),
                                      QString::fromLatin1(m.atribuicao), test::pad(QString::fromUtf8(m.cargo), 50),
                                      QString::fromLatin1(m.natureza)});
    // Comparing the joined text pins both content and order: both record 10 lines come before
    // every record 20. Comparing as std::string makes a failure print the whole text.
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    // A complete commission logs nothing for entity 1.
    EXPECT_TRUE(s.log.empty());

    // The chamber: its own responsible and member, matched by its process;
    // the member without start of validity is logged and written.
    const test::SaidaGerador camara = test::geraArquivo(inst, QStringLiteral("RESPLIC"), 3, 2);
    // The chamber's records begin with organ 01 and unit 01001 instead of 02 and 02005, with the
    // same year and number.
    const QStringList prefixo = {"01", "01001", "2015", "000012"};
    // The special commission 'E' is expected as kind 1. Its NULL second date becomes an empty
    // field between 05012015 and 31122015. R5's CPF serves both as phase 3 responsible and as
    // member.
    EXPECT_EQ(camara.linhas.join(u'\n').toStdString(),
              (linha(QStringList{"10"} + prefixo + QStringList{"3", "55588811179"}) + u'\n' +
               linha(QStringList{"20"} + prefixo +
                     QStringList{"1", "1", "3/2015", "05012015", "", "31122015", "55588811179", "2", test::pad("Membro", 50), "1"}))
                  .toStdString());
    test::confereErros(camara, QStringLiteral("RESPLIC"),
                       {{2, QStringLiteral("Data Inicio Vigência"), QStringLiteral("Não Informado"),
                         QStringLiteral("Membro: 555.888.111-79 Completar em Comissões da Licitação: 000012/2015")}});
}

// Each winning bidder gets a record 10 per process, followed by a record 11 for each of its
// partners.
TEST(AcompMensHABLIC, QualificationOfTheWinners)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    doisProcessos(c);
    // 000012: F1 won, F2 and F3 won only in 000013, F9 won nothing.
    // 000013: F3, F2, F6 and F7 won an item each.
    test::adjudica(c, 2, 2, QStringLiteral("001.002"), QStringLiteral("F2"), QStringLiteral("3"), QStringLiteral("10"));
    test::adjudica(c, 2, 3, QStringLiteral("002.001"), QStringLiteral("F6"), QStringLiteral("3"), QStringLiteral("10"));
    test::adjudica(c, 2, 4, QStringLiteral("002.001"), QStringLiteral("F7"), QStringLiteral("3"), QStringLiteral("10"));
    // F9 bids in 000012 but wins nothing and gets no record. F2 and F3, winners only in 000013,
    // are still expected under 000012.
    for (const char* f : {"F1", "F2", "F3", "F9"})
        c.execute(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (1, ?)"), {f});
    for (const char* f : {"F2", "F3", "F6", "F7"})
        c.execute(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (2, ?)"), {f});
    // S1 comes second in insertion but holds kind 1 and the earlier date. Its date 04052010 and
    // registration 31200012345 fill F1's company fields, while both partners get a record 11 with
    // their own kind.
    test::executa(c, {
        // Two partners with their own registrations: the first one's is the company's.
        QStringLiteral("INSERT INTO DESFOR_SOCIOS VALUES ('F1', 'S2', '2', '2012-01-10', '31200099999')"),
        QStringLiteral("INSERT INTO DESFOR_SOCIOS VALUES ('F1', 'S1', '1', '2010-05-04', '31200012345')"),
        // One partner who holds every kind of participation.
        QStringLiteral("INSERT INTO DESFOR_SOCIOS VALUES ('F2', 'S3', '3', '2011-02-02', '31200055555')"),
        // One partner of another kind (F6), none (F7).
        QStringLiteral("INSERT INTO DESFOR_SOCIOS VALUES ('F6', 'S1', '2', '2013-03-03', '52200011111')"),
        // The first certificate of each kind in number order; CVM without validity.
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'CERTIDÃO DE REGULARIDADE DO INSS (INSS)', 'B-2', '2015-02-01', '2015-07-31')"),
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'CERTIDÃO DE REGULARIDADE DO INSS (INSS)', 'A-1', '2015-01-05', '2015-06-30')"),
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'CERTIDÃO (FGTS)', 'F-9', '2015-01-02', '2015-01-31')"),
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)', 'T-3', '2015-01-03', '2015-07-01')"),
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F1', 'COMISSÃO DE VALORES MOBILIÁRIOS (CVM)', 'CVM-77', '2014-11-11', NULL)"),
        // No marker: no certificate of a kind.
        QStringLiteral("INSERT INTO DESFORCRC VALUES ('F2', 'CERTIDÃO DO INSS', 'X-1', '2015-01-05', '2015-06-30')"),
    });

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("HABLIC"), 3);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Nine empty fields stand for the three certificates, each with number, issue date and
    // validity, for a bidder with none.
    const QStringList semCertidoes(9);
    // Each record 10 ends with its process's session date and two fixed fields. 000013 takes its
    // date from DTENV 25/02, since it has no DTREAL.
    const QStringList fim12 = {"02022015", "1", "2"}, fim13 = {"25022015", "1", "2"};
    // F3 is a natural person: kind 1, a CPF, empty company fields, and state MG.
    const QStringList f3 = QStringList{"1", "12345678909", "", "", "", "", "", "", "", "MG"} + semCertidoes;
    // F2 has an empty name, which logs "Completar Objeto Social". Its single partner S3 of kind 3
    // fills the registration fields.
    const QStringList f2 = QStringList{"2", "22333444000181", "", "1", "02022011", "31200055555", "", "", "", "MG"} + semCertidoes;
    // F1's INSS certificate is A-1, not B-2, since A-1 comes first in number order. CVM-77 has no
    // validity and fills the two fields before the state registration.
    const QStringList esperado = {
        linha(QStringList{"10"} + kPrefixo12 + f3 + fim12),
        linha(QStringList{"10"} + kPrefixo12 +
              QStringList{"2", "11222333000181", "POSTO CENTRAL", "1", "04052010", "31200012345", "11112014", "CVM-77",
                          "062.123.456.0078", "MG", "A-1", "05012015", "30062015", "F-9", "02012015", "31012015", "T-3", "03012015",
                          "01072015"} +
              fim12),
        linha(QStringList{"11"} + kPrefixo12 + QStringList{"2", "11222333000181", "1", "11144477735", "1"}),
        linha(QStringList{"11"} + kPrefixo12 + QStringList{"2", "11222333000181", "1", "22255588846", "2"}),
        linha(QStringList{"10"} + kPrefixo12 + f2 + fim12),
        linha(QStringList{"11"} + kPrefixo12 + QStringList{"2", "22333444000181", "1", "33366699957", "3"}),
        linha(QStringList{"10"} + kPrefixo13 + f3 + fim13),
        linha(QStringList{"10"} + kPrefixo13 + f2 + fim13),
        linha(QStringList{"11"} + kPrefixo13 + QStringList{"2", "22333444000181", "1", "33366699957", "3"}),
        linha(QStringList{"10"} + kPrefixo13 +
              QStringList{"2", "66777888000181", "CONSTRUTORA  ALFA", "1", "03032013", "52200011111", "", "", "", "GO"} +
              semCertidoes + fim13),
        linha(QStringList{"11"} + kPrefixo13 + QStringList{"2", "66777888000181", "1", "11144477735", "2"}),
        linha(QStringList{"10"} + kPrefixo13 +
              QStringList{"2", "77888999000181", "PAPELARIA BETA", "1", "", "", "", "", "", "MG"} + semCertidoes + fim13),
    };
    // The whole text is compared in one go, so each bidder's records 11 must directly follow its
    // record 10.
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());

    const QString semSocio = QStringLiteral(" É necessário informar todos os tipos de participação no quadro societário para empresa habilitada");
    const QString semObjeto = QStringLiteral("CNPJ: 22.333.444/0001-81 O campo 'objetoSocial' (Nome Fantasia) deve ser informado");
    test::confereErros(s, QStringLiteral("HABLIC"), {
        {5, QStringLiteral("HABLIC"), QStringLiteral("Completar Objeto Social"), semObjeto},
        {8, QStringLiteral("HABLIC"), QStringLiteral("Completar Objeto Social"), semObjeto},
        {11, QStringLiteral("HABLIC"), QStringLiteral("Completar"), QStringLiteral("CNPJ: 66.777.888/0001-81") + semSocio},
        {13, QStringLiteral("HABLIC"), QStringLiteral("Completar"), QStringLiteral("CNPJ: 77.888.999/0001-81") + semSocio},
    });
}

TEST(AcompMensJULGLIC, ItemsJudgedPerProcess)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    doisProcessos(c);
    // The two rows share price 3.05 and 250 units each; one has SUBEM '1' and the other '0'.
    // Together they give 500,0000 at 3,0500 for item 001002.
    test::executa(c, {
        // One item judged in two rows of one price: the quantities add up.
        QStringLiteral("INSERT INTO CADPRO (NUMLIC, ITEM, ITEMP, CADPRO, CODIF, ULT_SESSAO, SUBEM, VAUN1, VATO1, QUAN1) "
                       "VALUES (1, 2, 2, '001.002', 'F2', 2, '1', 3.05, 762.50, 250)"),
        QStringLiteral("INSERT INTO CADPRO (NUMLIC, ITEM, ITEMP, CADPRO, CODIF, ULT_SESSAO, SUBEM, VAUN1, VATO1, QUAN1) "
                       "VALUES (1, 2, 2, '001.002', 'F2', 2, '0', 3.05, 762.50, 250)"),
        // Without a price: not judged.
        QStringLiteral("INSERT INTO CADPRO (NUMLIC, ITEM, ITEMP, CADPRO, CODIF, ULT_SESSAO, SUBEM, VAUN1, VATO1, QUAN1) "
                       "VALUES (1, 3, 3, '002.001', 'F3', 2, '1', 0, 0, 5)"),
    });

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("JULGLIC"), 3);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Each process's record 30 follows its own record 10 lines. 000013's record 30 has an empty
    // session date.
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(),
              (QStringList{
                   linha(QStringList{"10"} + kPrefixo12 + QStringList{"2", "11222333000181", "", "001001", "3,4567", "100,0000"}),
                   linha(QStringList{"10"} + kPrefixo12 + QStringList{"2", "22333444000181", "", "001002", "3,0500", "500,0000"}),
                   linha(QStringList{"30"} + kPrefixo12 + QStringList{"02022015", "1", "2"}),
                   linha(QStringList{"10"} + kPrefixo13 + QStringList{"1", "12345678909", "0001", "001001", "20,0000", "10,0000"}),
                   linha(QStringList{"30"} + kPrefixo13 + QStringList{"", "1", "2"}),
               })
                  .join(u'\n')
                  .toStdString());
    test::confereErros(s, QStringLiteral("JULGLIC"),
                       {{5, QStringLiteral("Data de Julgamento da Licitação: 000013/2015"), QStringLiteral("NÃO INFORMADO."),
                         QStringLiteral("Informar em: Compras > Cad.Licitação")}});
}

TEST(AcompMensHOMOLIC, HomologatedItemsAndProcesses)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    doisProcessos(c);
    // Homologated with nothing awarded: never opened, so not homologated
    // either, in March beside the others or alone in February.
    test::processo(c, 3, 1, QStringLiteral("000020/15"), QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("2015-03-20"));
    test::itemPlanejado(c, 3, 1, QStringLiteral("002.001"), 10, 1);
    test::processo(c, 4, 1, QStringLiteral("000021/15"), QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("2015-02-10"));

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("HOMOLIC"), 3);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Here quantity comes before price, the reverse of JULGLIC. All record 10 lines come before
    // any record 30, which holds the homologation date and then the adjudication date.
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(),
              (QStringList{
                   linha(QStringList{"10"} + kPrefixo12 + QStringList{"2", "11222333000181", "", "001001", "100,0000", "3,4567"}),
                   linha(QStringList{"10"} + kPrefixo13 + QStringList{"1", "12345678909", "0001", "001001", "10,0000", "20,0000"}),
                   linha(QStringList{"30"} + kPrefixo12 + QStringList{"10032015", "09032015"}),
                   // A price registration has no adjudication date.
                   linha(QStringList{"30"} + kPrefixo13 + QStringList{"11032015", ""}),
               })
                  .join(u'\n')
                  .toStdString());
    // The empty adjudication date of the price registration is not logged.
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("HOMOLIC"), 2).linhas, QStringList{QStringLiteral("99;")});
}

// ABERLIC opens only the processes with an item awarded in their last
// session; the stage files report exactly those, so none cites a process
// the month never opened.
TEST(AcompMensLicitacoes, StageFilesReportTheProcessesAberlicOpens)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    doisProcessos(c);
    // 000020: homologated with nothing awarded (no acceptable offer), its
    // bidder F1 a winner of 000012. 000022: an item that stands, priced,
    // whose winning bid is not in the last session the award names.
    test::processo(c, 3, 1, QStringLiteral("000020/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-20"),
                   QStringLiteral("DTREAL, DTENV, DTADJ"), QStringLiteral("'2015-03-02', '2015-03-02', '2015-03-19'"));
    test::itemPlanejado(c, 3, 1, QStringLiteral("001.001"), 10, 1);
    test::lance(c, 3, 1, QStringLiteral("F1"), 1);
    test::processo(c, 5, 1, QStringLiteral("000022/15"), QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("2015-03-25"),
                   QStringLiteral("DTREAL, DTENV, DTADJ"), QStringLiteral("'2015-03-03', '2015-03-03', '2015-03-24'"));
    test::itemPlanejado(c, 5, 1, QStringLiteral("001.002"), 10, 1);
    // The trailing 3 names the award's last session; the empty braces leave the item out of any
    // lot.
    test::adjudica(c, 5, 1, QStringLiteral("001.002"), QStringLiteral("F2"), QStringLiteral("2"), QStringLiteral("5"), {}, 3);
    // Deleting session 3's proposals removes the winning bid from the session the award names. The
    // bid added next does not make up for it.
    c.execute(QStringLiteral("DELETE FROM CADPRO_PROPOSTA WHERE NUMLIC = 5 AND SESSAO = 3"));
    test::lance(c, 5, 1, QStringLiteral("F2"), 1);
    test::executa(c, {
        QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 1, 'S1', '2015-01-01', '2015-12-31')"),
        QStringLiteral("INSERT INTO COMISSAO VALUES (1, 1, 'COMISSÃO PERMANENTE', 'P', '15/2015', '2015-01-02', '2015-01-02', '2015-12-31')"),
        QStringLiteral("INSERT INTO MEMBROS VALUES (1, '111.444.777-35', 'ANA', 'Presidente', 'Servidor Efetivo')"),
    });
    // Processes 3 and 5 get the same commission, bidder and opinion as the opened ones. Only the
    // opening rule can then keep them out of every stage file.
    for (const int numlic : {1, 2, 3, 5}) {
        c.execute(QStringLiteral("INSERT INTO LICITCOMISS VALUES (?, 1)"), {numlic});
        c.execute(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (?, 'F1')"), {numlic});
        c.execute(QStringLiteral("INSERT INTO PARECERLIC (NUMLIC, PARECERDT, PARECER, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC) "
                                 "VALUES (?, '2015-03-01', 'J', 'AUTOR', '222.555.888-46', 'C')"),
                  {numlic});
    }
    c.execute(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (2, 'F3')"));
    c.execute(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (5, 'F2')"));

    const QStringList abertos = {QStringLiteral("000012"), QStringLiteral("000013")};
    // Each of the six files is generated for March of entity 1 and checked the same way.
    for (const char* arquivo : {"ABERLIC", "RESPLIC", "HABLIC", "JULGLIC", "HOMOLIC", "PARELIC"}) {
        // Failures inside the loop name the file being checked.
        SCOPED_TRACE(arquivo);
        const test::SaidaGerador s = test::geraArquivo(inst, QString::fromLatin1(arquivo), 3);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        // Every record starts with the organ, unit, year and number of its process.
        QStringList processos;
        for (const QString& l : s.linhas) {
            const QStringList campos = l.split(u';');
            // A file with nothing to report holds only 99;, which splits into two fields and fails
            // here. So each of the six files must report something.
            ASSERT_GT(campos.size(), 4) << l.toStdString();
            if (!processos.contains(campos[4]))
                processos << campos[4];
        }
        // Sorting makes the check independent of the order in which each file lists its processes.
        processos.sort();
        EXPECT_EQ(processos, abertos);
    }
}

TEST(AcompMensPARELIC, OpinionsOnceEach)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    doisProcessos(c);
    // Three items stand in 000012; 000013's item does not.
    test::adjudica(c, 1, 2, QStringLiteral("001.002"), QStringLiteral("F2"), QStringLiteral("3"), QStringLiteral("10"));
    test::adjudica(c, 1, 3, QStringLiteral("002.001"), QStringLiteral("F2"), QStringLiteral("3"), QStringLiteral("10"));
    // With SUBEM '0', 000013's only item no longer stands, so none of its opinions is written.
    c.execute(QStringLiteral("UPDATE CADPRO_FINAL SET SUBEM = '0' WHERE NUMLIC = 2"));
    // One opinion row: process, date, opinion letter, author's document and document kind (C or
    // J).
    struct Parecer {
        int numlic;
        const char* data;
        const char* parecer;
        const char* doc;
        const char* tipoDoc;
    } pareceres[] = {
        {1, "2015-03-04", "X", "111.444.777-35", "C"},
        {1, "2015-02-20", "T", "111.444.777-35", "C"},
        {1, "2015-03-03", "E", "333.666.999-57", "C"},
        {1, "2015-03-02", "J", "222.555.888-46", "C"},
        {1, "2015-03-05", "J", "11.222.333/0001-81", "J"},   // signed by a company
        {2, "2015-03-05", "J", "222.555.888-46", "C"},       // nothing stands
    };
    // The date is bound as a QDate parsed from ISO text rather than as a string.
    for (const Parecer& p : pareceres)
        c.execute(QStringLiteral("INSERT INTO PARECERLIC (NUMLIC, PARECERDT, PARECER, PARECERRESP, PARECERRESPDOC, PARECERRESPTPDOC) "
                                 "VALUES (?, ?, ?, 'AUTOR', ?, ?)"),
                  {p.numlic, QDate::fromString(QString::fromLatin1(p.data), Qt::ISODate), p.parecer, p.doc, p.tipoDoc});

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("PARELIC"), 3);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // One line per opinion letter, in date order: T gives 1, E gives 2, J gives 3, X gives 4. The
    // J of 05/03 signed by a company (kind J) is absent, so J appears once.
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(),
              (QStringList{
                   linha(QStringList{"10"} + kPrefixo12 + QStringList{"20022015", "1", "11144477735"}),
                   linha(QStringList{"10"} + kPrefixo12 + QStringList{"02032015", "3", "22255588846"}),
                   linha(QStringList{"10"} + kPrefixo12 + QStringList{"03032015", "2", "33366699957"}),
                   linha(QStringList{"10"} + kPrefixo12 + QStringList{"04032015", "4", "11144477735"}),
               })
                  .join(u'\n')
                  .toStdString());
}

} // namespace
