// CONTRATOS and CONV: the contracts signed in the month, their additive
// terms, and the agreements.

#include "support/licitacoes.h"

using namespace sicom;
using test::doTipo;
using test::linha;

namespace {

// A contract of entity 1 with F1, signed on `assinatura`, of kind `tipoco`,
// with every text the checks ask for.
void contrato(db::Connection& c, const QString& codigo, const QString& assinatura, const QString& tipoco,
              const QString& proclic = QStringLiteral("000045/14"))
{
    // The year is the last four characters of the code, so "0012/2015" goes in as 2015. The object
    // holds a CR LF between its two words, and the expected record 10 shows them joined by one
    // blank. The value 1234.5 comes out as "1234,50", and the publication date 2015-03-20 as
    // "20032015".
    c.execute(QStringLiteral("INSERT INTO CONTRATOS (CODIGO, ANO, EMPRESA, CODIF, FLEGAL, MODALI, PROCLIC, TIPOCO, OBJETO, DTASSI, "
                             "VIGENI, VIGENF, VALCON, REGEXE, FORPAG, MULTA_RESCISORIA, MULTA_INADIMPLENCIA, GARANT, RESPON, "
                             "RESPON_DOC, DTPUBL, VEICPUB) "
                             "VALUES (?, ?, 1, 'F1', 'DISPENSA', 'DISPENSA', ?, ?, 'LOCAÇÃO' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
                             "'DE MÁQUINAS', ?, '2016-03-05', '2016-12-31', 1234.5, '2', 'MENSAL', '10%', '1% AO DIA', '01', "
                             "'JOÃO PREFEITO', '111.444.777-35', '2015-03-20', 'DIÁRIO OFICIAL')"),
              {codigo, codigo.right(4), proclic, tipoco, QDate::fromString(assinatura, Qt::ISODate)});
}

// One allocation row of a contract. The six-digit unit defaults to 020205, which the expected
// records 12 show as "02" and "02005". The value text "1000" comes out as "1000,00".
void dotacao(db::Connection& c, const QString& contrato, const QString& valor, const QString& codlo = QStringLiteral("020205"))
{
    c.execute(QStringLiteral("INSERT INTO CONTRATOS_DOTACAO VALUES (?, ?, '10.301.0008.2008', '3.3.90.30.00', 10, ?)"),
              {contrato, codlo, valor});
}

// One signer of a contract, with the CPF in its formatted form; the records 13 carry it as digits
// only. Type 'F' is the type the log messages ask for.
void assinatura(db::Connection& c, const QString& contrato, const QString& cpf, const QString& tipo)
{
    c.execute(QStringLiteral("INSERT INTO CPFCONTRATOS VALUES (?, ?, ?)"), {contrato, cpf, tipo});
}

// One additive term. Its description holds an LF that the expected records 20 turn into a blank,
// and its publication date 2015-03-25 comes out as "25032015".
void termo(db::Connection& c, const QString& contrato, const QString& termo, const QString& data, const QString& valor,
           const QString& historico)
{
    c.execute(QStringLiteral("INSERT INTO CONTRATOSADITAMENTO VALUES (?, ?, ?, ?, 'PRORROGAÇÃO' || ASCII_CHAR(10) || 'DE PRAZO', "
                             "'2017-12-31', '2015-03-25', ?)"),
              {contrato, termo, QDate::fromString(data, Qt::ISODate), valor, historico});
}

// Two blanks before "- CONTRATOS", exactly as the log entry must read.
const QString kResolver = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES  - CONTRATOS.");
const QString kAssinaturas = QStringLiteral("Informar em: Módulo Contas - Cad. Auxiliares - Contratos - Assinaturas");

TEST(AcompMensCONTRATOS, ContractsOfTheMonthWithTheirTerms)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    // The process 000045/14 (signed in 2015: the process is still of 2014)
    // with an item awarded to F1.
    test::processo(c, 1, 1, QStringLiteral("000045/14"), QStringLiteral("DISPENSA"), QStringLiteral("2014-12-10"));
    // The item 001.001 becomes "001001" in record 11, which lists 40 before 2.5, as "40,0000" and
    // "2,5000".
    test::itemPlanejado(c, 1, 1, QStringLiteral("001.001"), 10, 1);
    test::adjudica(c, 1, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("2.5"), QStringLiteral("40"));

    // 0012/2015: two allocation rows, two signatures 'F', a term.
    contrato(c, QStringLiteral("0012/2015"), QStringLiteral("2015-03-05"), QStringLiteral("02"));
    // Two allocations, 1000 and 234.5, add up to the contract's 1234.5 and give two records 12.
    dotacao(c, QStringLiteral("0012/2015"), QStringLiteral("1000"));
    dotacao(c, QStringLiteral("0012/2015"), QStringLiteral("234.5"), QStringLiteral("020206"));
    // Two 'F' signers give two records 13 under the same contract.
    assinatura(c, QStringLiteral("0012/2015"), QStringLiteral("222.555.888-46"), QStringLiteral("F"));
    assinatura(c, QStringLiteral("0012/2015"), QStringLiteral("333.666.999-57"), QStringLiteral("F"));
    // Dated 2015-03-20, inside March, so it yields a record 20.
    termo(c, QStringLiteral("0012/2015"), QStringLiteral("01"), QStringLiteral("2015-03-20"), QStringLiteral("100"),
          QStringLiteral("Acréscimo"));
    // 0013/2015: kind '04': no items, allocations nor terms.
    contrato(c, QStringLiteral("0013/2015"), QStringLiteral("2015-03-06"), QStringLiteral("04"));
    // Kind '04': record 10 keeps its six reported fields blank, and neither record 11 nor record
    // 12 is written, though this allocation exists. The signer still gives a record 13, and this
    // March term yields no record 20.
    dotacao(c, QStringLiteral("0013/2015"), QStringLiteral("50"));
    assinatura(c, QStringLiteral("0013/2015"), QStringLiteral("222.555.888-46"), QStringLiteral("F"));
    termo(c, QStringLiteral("0013/2015"), QStringLiteral("01"), QStringLiteral("2015-03-21"), QStringLiteral("100"),
          QStringLiteral("Acréscimo"));
    // 0003/2014: signed earlier; a reduction signed in March.
    contrato(c, QStringLiteral("0003/2014"), QStringLiteral("2014-05-02"), QStringLiteral("02"));
    // The older contract's allocation, written inline with a unit of its own.
    c.execute(QStringLiteral("INSERT INTO CONTRATOS_DOTACAO VALUES ('0003/2014', '020301', '04.122.0002.2002', '3.3.90.39.00', 10, 9)"));
    // A reduction of -10 signed on 2015-03-02, which makes record 20 with key 2014000302 and value
    // "-10,00".
    termo(c, QStringLiteral("0003/2014"), QStringLiteral("02"), QStringLiteral("2015-03-02"), QStringLiteral("-10"),
          QStringLiteral("Diminuição"));
    // Another month's term.
    termo(c, QStringLiteral("0003/2014"), QStringLiteral("03"), QStringLiteral("2015-04-02"), QStringLiteral("0"),
          QStringLiteral("Outro"));

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("CONTRATOS"), 3);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Builds a record 10, in which the reduced code is the year followed by the number. Only
    // 20150012 was signed on 5 March; the other contract was signed on 6 March.
    auto r10 = [](const QString& reduzido, const QString& unidade, const QString& numero, const QString& natureza,
                  const QStringList& reportados) {
        return linha(QStringList{"10", reduzido, "02", unidade, numero, "2015", reduzido == "20150012" ? "05032015" : "06032015",
                                 "3", "02", "02005", "000045", "2014", "1", natureza, "LOCAÇÃO DE MÁQUINAS", "1", "05032016",
                                 "31122016", "1234,50"} +
                     reportados + QStringList{"11144477735", "20032015", "DIÁRIO OFICIAL"});
    };
    // The contracts come first, each followed by its records 11 to 13. All records 20 come after
    // them.
    const QStringList esperado = {
        r10("20150012", "02005", "0012", "2",
            {"Empreitada por Preço Unitário", "MENSAL", " O prazo inicial é 5/3/2016 a 31/12/2016", "10%", "1% AO DIA", "1"}),
        linha({"11", "20150012", "001001", "40,0000", "2,5000"}),
        linha({"12", "20150012", "02", "02005", "10", "301", "0008", "2008", "", "339030", "102", "1000,00"}),
        linha({"12", "20150012", "02", "02006", "10", "301", "0008", "2008", "", "339030", "102", "234,50"}),
        linha({"13", "20150012", "2", "11222333000181", "22255588846"}),
        linha({"13", "20150012", "2", "11222333000181", "33366699957"}),
        r10("20150013", "02005", "0013", "4", {"", "", "", "", "", ""}),
        linha({"13", "20150013", "2", "11222333000181", "22255588846"}),
        // Each term of the month once, under its own contract; its key is
        // the contract's reduced code and the term's number.
        linha({"20", "2014000302", "02", "02001", "20140003", "02052014", "02", "02032015", "2", "03", "PRORROGAÇÃO DE PRAZO", "31122017",
               "-10,00", "25032015", "DIÁRIO OFICIAL"}),
        linha({"20", "2015001201", "02", "02005", "20150012", "05032015", "01", "20032015", "1", "02", "PRORROGAÇÃO DE PRAZO", "31122017",
               "100,00", "25032015", "DIÁRIO OFICIAL"}),
    };
    // The lines are compared as one text, so a failure shows the whole file.
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    // Complete data raises no check.
    EXPECT_TRUE(s.log.empty());

    // Regenerated, March keeps its keys.
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("CONTRATOS"), 3).linhas, s.linhas);
    // A month with terms and no new contract: the contract's next term has
    // a key of its own, not March's.
    const test::SaidaGerador abril = test::geraArquivo(inst, QStringLiteral("CONTRATOS"), 4);
    // Only April's term 03 of 0003/2014 is written, keyed 2014000303, with value "0,00".
    EXPECT_EQ(abril.linhas.join(u'\n').toStdString(),
              linha({"20", "2014000303", "02", "02001", "20140003", "02052014", "03", "02042015", "3", "06", "PRORROGAÇÃO DE PRAZO",
                     "31122017", "0,00", "25032015", "DIÁRIO OFICIAL"})
                  .toStdString());
    // Neither: "99".
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("CONTRATOS"), 5).linhas, QStringList{QStringLiteral("99;")});
}

// Broken contracts are still written, with blanks, and every fault is logged.
TEST(AcompMensCONTRATOS, ChecksOfNatureAllocationsAndSignatures)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    // 0021: nature 'X', no allocation, no signature.
    contrato(c, QStringLiteral("0021/2015"), QStringLiteral("2015-03-05"), QStringLiteral("0X"));
    // 0022: empty nature, a signature of another type.
    contrato(c, QStringLiteral("0022/2015"), QStringLiteral("2015-03-06"), QStringLiteral("0 "));
    // 0022 has an allocation, but its only signer is of type 'T', which does not count.
    dotacao(c, QStringLiteral("0022/2015"), QStringLiteral("1"));
    assinatura(c, QStringLiteral("0022/2015"), QStringLiteral("222.555.888-46"), QStringLiteral("T"));

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("CONTRATOS"), 3);
    const QStringList r10 = doTipo(s, QStringLiteral("10"));
    // Neither fault drops a contract: both records 10 are written.
    ASSERT_EQ(r10.size(), 2);
    EXPECT_EQ(r10[0].section(u';', 3, 3).toStdString(), " ");    // no allocation: no unit
    // Field 13 is the nature. The kind "0X" comes out as "0", while the blank kind "0 " comes out
    // as " ".
    EXPECT_EQ(r10[0].section(u';', 13, 13).toStdString(), "0");
    EXPECT_EQ(r10[1].section(u';', 13, 13).toStdString(), " ");   // blank, and logged
    // Only 0022's allocation gives a record 12. No record 13 is written, since 0021 has no signer
    // and 0022's signer is of type 'T'.
    EXPECT_TRUE(doTipo(s, QStringLiteral("12")).size() == 1 && doTipo(s, QStringLiteral("13")).isEmpty());
    // For 0021 the CPF message ends with no CPF, as it has no signer; for 0022 it names the 'T'
    // signer's CPF.
    test::confereErros(s, QStringLiteral("CONTRATOS"),
                       {{1, QStringLiteral("CODIGO DA UNIDADE ORÇ. DO CONTRATO: 0021/2015"), QStringLiteral("NÃO INFORMADO."),
                         QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CONTRATOS - DOTAÇÕES.")},
                        {1, QStringLiteral("NATUREZA DO CONTRATO: 0021/2015"), QStringLiteral("NÃO INFORMADO."), kResolver},
                        {2, QStringLiteral("Representante Legal do Contrato: 0021/2015"), QStringLiteral("NÃO INFORMADO."), kAssinaturas},
                        {2, QStringLiteral("Representante Legal do Contrato: 0021/2015"),
                         QStringLiteral("Sem Tipo de Assinatura definida, para o CPF:"),
                         kAssinaturas + QStringLiteral(", Tipo de assinatura 'F'.")},
                        {2, QStringLiteral("NATUREZA DO CONTRATO: 0022/2015"), QStringLiteral("NÃO INFORMADO."), kResolver},
                        {4, QStringLiteral("Representante Legal do Contrato: 0022/2015"),
                         QStringLiteral("Sem Tipo de Assinatura definida, para o CPF: 222.555.888-46"),
                         kAssinaturas + QStringLiteral(", Tipo de assinatura 'F'.")}});
}

TEST(AcompMensCONV, AlwaysNothingToReport)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    // A fresh installation gives only the "nothing to report" line.
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("CONV"), 3).linhas, QStringList{QStringLiteral("99;")});
    // An entity 0 does not empty the file.
    db::Connection c = inst.conecta();
    // An entity 0 row is added to show it does not change the file.
    c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (0, 'CONSOLIDADO', 1, '0')"));
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("CONV"), 3).linhas, QStringList{QStringLiteral("99;")});
}

} // namespace
