// LQD and ALQ: liquidations of the month and their annulments.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Entity 1 (organ "02") with three expense records: an ordinary one, one of
// expense carried over from earlier years (BALCO 3211...) and an extra-budget
// one that LQD leaves out; entity 2 has one record. Liquidating officers by
// period: CPF 111.444.777-35 from 1 to 15 January, 529.982.247-25 (registered
// only as a legal person) from 16 February; the commitment authoriser and
// entity 2's officer cover the whole year and must never be taken.
void preparaLiquidacoes(const test::Instalacao& inst)
{
    db::Connection c = inst.conecta();
    const char* sql[] = {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '1')",
        "INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) VALUES (1, 1, '2015-01-01', '2015-01-15', '2', '111.444.777-35')",
        "INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) VALUES (2, 1, '2015-02-16', '2015-12-31', '2', '529.982.247-25')",
        "INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) VALUES (3, 1, '2015-01-01', '2015-12-31', '1', '390.533.447-05')",
        "INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) VALUES (4, 2, '2015-01-01', '2015-12-31', '2', '111.444.777-35')",
        // The officer is registered without punctuation; a natural person without document.
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('1', 'JOÃO DA SILVA', '02', '11144477735')",
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('2', 'JOSÉ COMÉRCIO LTDA', '01', '529.982.247-25')",
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('3', 'SEM DOCUMENTO', '02', '')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, UNIDADE, FONGRUPO, FONCODIGO, BALCO) VALUES (10, 1, 'N', '02', '01', 1, '00', '333903000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, UNIDADE, FONGRUPO, FONCODIGO, BALCO) VALUES (11, 1, 'N', '02', '03', 2, '48', '321110000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, UNIDADE, FONGRUPO, FONCODIGO, BALCO) VALUES (12, 1, 'S', '02', '01', 1, '00', '321110000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, UNIDADE, FONGRUPO, FONCODIGO, BALCO) VALUES (20, 2, 'N', '01', '01', 1, '00', '333903000')",
        // Commitment numbers run against the keys: 124 is number 44, 123 is 45.
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CATEC) VALUES (123, NULL, 45, 10, '2015-01-05', 'OR', 1000, '3.3.90.30.16')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CATEC) VALUES (124, NULL, 44, 11, '2015-01-06', 'OR', 500, '3.1.90.92.00')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CATEC) VALUES (125, NULL, 47, 12, '2015-01-07', 'OR', 77, '3.3.90.30.16')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CATEC) VALUES (126, NULL, 3, 20, '2015-01-08', 'OR', 90, '3.3.90.30.16')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CATEC) VALUES (130, NULL, 50, 11, '2015-02-02', 'OR', 300, '3.1.90.92.00')",
        // The commitment 130 annulled after its liquidations.
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CATEC) VALUES (131, 130, 51, 11, '2015-02-10', 'DA', -100, '3.1.90.92.00')",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (123, 4, NULL, '2015-01-10', 400.00, 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (123, 5, NULL, '2015-01-20', 100.50, 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (123, 6, 4, '2015-01-22', -50.00, 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (124, 1, NULL, '2015-01-12', 250.00, 2)",
        // Element 92 liquidated in the previous year: a competence row whose code no liquidation of the month has.
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (124, 9, NULL, '2014-12-15', 80.00, NULL)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (125, 1, NULL, '2015-01-14', 77.00, 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (126, 1, NULL, '2015-01-14', 90.00, 4)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (126, 2, 1, '2015-01-16', -10.00, 4)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (130, 1, NULL, '2015-02-03', 200.00, 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (130, 2, NULL, '2015-02-04', 100.00, 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (130, 3, 1, '2015-02-12', -50.00, 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER) VALUES (131, 1, 2, '2015-02-10', -100.00, 1)",
    };
    for (const char* s : sql)
        c.execute(QString::fromUtf8(s));
}

struct Erro {
    int registro;
    const char* descricao;
};

// The log keeps its texts as fixed-width fields, without trailing blanks.
const QString kCampo = QStringLiteral("CPF do Liquidante da Despesa");
const QString kNaoInformado = QStringLiteral("Não informado para o empenho: ");
const QString kResolverPeriodo =
    QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Autorizador da Despesa > Por Período ( Resp.Liquidação )");
const QString kResolverFornecedor = QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Fornecedores");

QStringList linhas(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l)
        r << QString::fromUtf8(s);
    return r;
}

TEST(AcompMensLQD, LiquidationsOfTheMonthWithTheirOfficer)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    preparaLiquidacoes(inst);

    struct Case {
        const char* respLiq;   // CONTAS/RESP_LIQ
        int mes;
        QStringList linhas;
        std::vector<Erro> erros;
    } cases[] = {
        // The officer recorded on each liquidation; the one of commitment 44
        // is registered only as a legal person. Annulments, the extra-budget
        // record, entity 2 and the previous year's liquidation stay out.
        {"S", 1,
         linhas({"10;00001240000001;02;02003;2;44;06012015;12012015;1;250,00;52998224725;",
                 "11;00001240000001;248;250,00;",
                 "10;00001230000004;02;02001;1;45;05012015;10012015;4;400,00;11144477735;",
                 "11;00001230000004;100;400,00;",
                 "10;00001230000005;02;02001;1;45;05012015;20012015;5;100,50;11144477735;",
                 "11;00001230000005;100;100,50;"}),
         {{1, "Cadastrar CPF como pessoa fisica: 529.982.247-25"}}},
        // The officer of the period of each date: 20 January is covered only
        // by the commitment authoriser and by entity 2's officer, so the CPF
        // is blank and both errors are logged, even though a natural person
        // without document exists.
        {"N", 1,
         linhas({"10;00001240000001;02;02003;2;44;06012015;12012015;1;250,00;11144477735;",
                 "11;00001240000001;248;250,00;",
                 "10;00001230000004;02;02001;1;45;05012015;10012015;4;400,00;11144477735;",
                 "11;00001230000004;100;400,00;",
                 "10;00001230000005;02;02001;1;45;05012015;20012015;5;100,50; ;",
                 "11;00001230000005;100;100,50;"}),
         {{5, "Não informado para o empenho: 45"}, {5, "Cadastrar CPF como pessoa fisica:"}}},
        // No liquidation in the month: an empty file, without "99".
        {"N", 4, {}, {}},
    };
    db::Connection c = inst.conecta();
    for (const auto& k : cases) {
        c.execute(QStringLiteral("UPDATE OR INSERT INTO CONFIG_KEPL (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'RESP_LIQ', ?) "
                                 "MATCHING (MODULO, PARAMETRO)"),
                  {QString::fromLatin1(k.respLiq)});
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("LQD"), k.mes);
        SCOPED_TRACE(std::string(k.respLiq) + " month " + std::to_string(k.mes));
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas.join(u'\n').toStdString(), k.linhas.join(u'\n').toStdString());
        // The empty month's file goes out, but with its warning.
        const std::size_t aviso = k.linhas.isEmpty() ? 1 : 0;
        ASSERT_EQ(s.log.size(), k.erros.size() + aviso);
        if (aviso)
            EXPECT_EQ(s.log.back().TIPOARQUIVO, QStringLiteral("ARQUIVO GERADO SEM NENHUMA LINHA"));
        for (std::size_t i = 0; i < k.erros.size(); ++i) {
            const QString descricao = QString::fromUtf8(k.erros[i].descricao);
            EXPECT_EQ(s.log[i].STATUS, QStringLiteral("ERRO"));
            EXPECT_EQ(s.log[i].ARQUIVO, QStringLiteral("LQD"));
            EXPECT_EQ(s.log[i].TIPOARQUIVO.toStdString(), kCampo.toStdString());
            EXPECT_EQ(s.log[i].REGISTRO, k.erros[i].registro);
            EXPECT_EQ(s.log[i].DESCRICAO.toStdString(), descricao.toStdString());
            EXPECT_EQ(s.log[i].RESOLVER.toStdString(),
                      (descricao.startsWith(kNaoInformado) ? kResolverPeriodo : kResolverFornecedor).toStdString());
        }
    }
}

// The month is every day from its first to its last, and nothing of the
// days around it: the liquidation numbers each month's file reports.
TEST(AcompMensLQD, TheMonthRunsFromItsFirstToItsLastDay)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    {
        db::Connection c = inst.conecta();
        c.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, UNIDADE, FONGRUPO, FONCODIGO, BALCO) "
                                 "VALUES (10, 1, 'N', '02', '01', 1, '00', '333903000')"));
        c.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, CATEC) "
                                 "VALUES (1, 1, 10, '2015-01-02', 'OR', 1000, '3.3.90.30.16')"));
        const char* const dias[] = {"2015-01-31", "2015-02-01", "2015-02-28", "2015-03-01",
                                    "2015-12-01", "2015-12-31", "2016-01-01", "2014-12-31"};
        int numero = 0;
        for (const char* dia : dias)
            c.execute(QStringLiteral("INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, ?, ?, 10)"),
                      {++numero, QDate::fromString(QLatin1String(dia), Qt::ISODate)});
    }
    const struct {
        int mes;
        QStringList numeros;   // liquidations 1 to 8 are dated in the order above
    } casos[] = {
        {1, {QStringLiteral("1")}},
        {2, {QStringLiteral("2"), QStringLiteral("3")}},
        {3, {QStringLiteral("4")}},
        {12, {QStringLiteral("5"), QStringLiteral("6")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mes);
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("LQD"), caso.mes);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        QStringList numeros;
        for (const QString& l : s.linhas)
            if (l.startsWith(QLatin1String("10;")))
                numeros << l.section(u';', 8, 8);
        EXPECT_EQ(numeros, caso.numeros);
    }
}

TEST(AcompMensALQ, AnnulmentsOfTheMonthWithTheirCompetence)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    preparaLiquidacoes(inst);

    struct Case {
        int mes;
        QStringList linhas;
    } cases[] = {
        // The annulment of liquidation 4 of commitment 45; entity 2's stays out.
        {1, linhas({"10;00001230000006;02;02001;45;05012015;10012015;4;22012015;6;1;anulado;50,00;",
                    "11;00001230000006;100;50,00;"})},
        // Element 92 annulments carry their competence (negative). The one
        // booked on the annulled commitment 51 annuls liquidation 2 of
        // commitment 50: it is sent as that liquidation (commitment 50, its
        // date, liquidation 2 of 4 February), with its own number as the
        // annulment's.
        {2, linhas({"10;00001310000001;02;02003;50;02022015;04022015;2;10022015;1;2;anulado;100,00;",
                    "11;00001310000001;248;100,00;",
                    "12;00001310000001;2;2015;-100,00;",
                    "10;00001300000003;02;02003;50;02022015;03022015;1;12022015;3;2;anulado;50,00;",
                    "11;00001300000003;248;50,00;",
                    "12;00001300000003;2;2015;-50,00;"})},
        {4, linhas({"99;"})},
    };
    for (const auto& k : cases) {
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("ALQ"), k.mes);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas.join(u'\n').toStdString(), k.linhas.join(u'\n').toStdString()) << "month " << k.mes;
        EXPECT_TRUE(s.log.empty()) << "month " << k.mes;
    }
}

// A liquidation annulled in full within its own month, here by the
// annulment of its commitment: LQD sends the liquidation and ALQ annuls it
// under the same key, so the court has the liquidation before its annulment.
TEST(AcompMensALQ, ALiquidationAnnulledInFullInItsMonthIsSentByLqdUnderTheKeyAlqCites)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    preparaLiquidacoes(inst);

    const test::SaidaGerador lqd = test::geraArquivo(inst, QStringLiteral("LQD"), 2);
    const test::SaidaGerador alq = test::geraArquivo(inst, QStringLiteral("ALQ"), 2);
    ASSERT_TRUE(lqd.existe && alq.existe);
    // Commitment and liquidation numbers of the records 10.
    auto chaves = [](const QStringList& linhas, int empenho, int liquidacao) {
        QStringList r;
        for (const QString& l : linhas)
            if (l.startsWith(QStringLiteral("10;")))
                r << l.section(u';', empenho, empenho) + u'/' + l.section(u';', liquidacao, liquidacao);
        return r;
    };
    const QStringList liquidadas = chaves(lqd.linhas, 5, 8);
    const QStringList anuladas = chaves(alq.linhas, 4, 7);
    EXPECT_EQ(liquidadas, QStringList({"50/1", "50/2"}));
    EXPECT_EQ(anuladas, QStringList({"50/2", "50/1"}));
    for (const QString& k : anuladas)
        EXPECT_TRUE(liquidadas.contains(k)) << k.toStdString();
}

} // namespace
