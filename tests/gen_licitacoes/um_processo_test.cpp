// One truth per process across the procurement files and the contracts:
// adhesions only in REGADESAO, one price per item, the document of every
// person checked.

#include "support/licitacoes.h"

using namespace sicom;
using test::doTipo;

namespace {

// The process number (field 5) of a procurement line.
QString numeroDe(const QString& linha)
{
    return linha.section(u';', 4, 4);
}

TEST(ProcessosDoMes, AnAdhesionIsReportedInREGADESAOOnly)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    // The entity's own auction 000012/15 and, in the same month, an adhesion
    // 000022/15 and a dispensation adhesion 000023/15: all awarded to F1,
    // with participants, opinions and a responsible on duty.
    const struct {
        int numlic;
        const char* proclic;
        const char* licit;
        const char* carona;
    } processos[] = {
        {1, "000012/15", "PREGÃO PRESENCIAL", "N"},
        {2, "000022/15", "PREGÃO PRESENCIAL", "S"},
        {3, "000023/15", "DISPENSA", "S"},
    };
    for (const auto& p : processos) {
        test::processo(c, p.numlic, 1, QString::fromLatin1(p.proclic), QString::fromUtf8(p.licit), QStringLiteral("2015-03-10"),
                       QStringLiteral("REGISTROPRECO, CARONA, DTORD, DTREAL"),
                       QStringLiteral("'S', '%1', '2015-02-02', '2015-02-20'").arg(QLatin1String(p.carona)));
        test::itemPlanejado(c, p.numlic, 1, QStringLiteral("001.001"), 10, 1);
        test::adjudica(c, p.numlic, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("3"), QStringLiteral("10"));
        test::executa(c, {
            QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF, OBS) VALUES (%1, 'F1', 'MENOR PREÇO')").arg(p.numlic),
            QStringLiteral("INSERT INTO PARECERLIC VALUES (%1, '2015-03-01', 'J', 'ANA', '111.444.777-35', 'C')").arg(p.numlic),
            QStringLiteral("INSERT INTO CADORC (NUMORC, NUMLIC, DTORC) VALUES ('A%1', %1, '2015-01-20')").arg(p.numlic),
            QStringLiteral("INSERT INTO REGPRECODOC VALUES (%1, 1, '2016-03-09', 'S')").arg(p.numlic),
            QStringLiteral("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (%1, 2)").arg(p.numlic),
        });
    }
    c.execute(QStringLiteral("INSERT INTO TCEMG_RESPFASELIC VALUES (1, 1, 'S1', '2015-01-01', '2015-12-31')"));

    const struct {
        const char* arquivo;
        bool processoProprio;   // the file writes the own auction
    } arquivos[] = {
        {"ABERLIC", true}, {"RESPLIC", true}, {"HABLIC", true}, {"JULGLIC", true},
        {"HOMOLIC", true}, {"PARELIC", true}, {"DISPENSA", false},
    };
    for (const auto& a : arquivos) {
        const test::SaidaGerador s = test::geraArquivo(inst, QString::fromLatin1(a.arquivo), 3);
        ASSERT_TRUE(s.existe) << a.arquivo;
        QStringList numeros;
        for (const QString& l : s.linhas)
            numeros << numeroDe(l);
        EXPECT_FALSE(numeros.contains(QStringLiteral("000022"))) << a.arquivo;
        EXPECT_FALSE(numeros.contains(QStringLiteral("000023"))) << a.arquivo;
        EXPECT_EQ(numeros.contains(QStringLiteral("000012")), a.processoProprio) << a.arquivo;
    }
    // REGADESAO: the two adhesions (field 9, the procurement process).
    QStringList adesoes;
    for (const QString& l : doTipo(test::geraArquivo(inst, QStringLiteral("REGADESAO"), 3), QStringLiteral("10")))
        adesoes << l.section(u';', 8, 8);
    EXPECT_EQ(adesoes, (QStringList{"000022", "000023"}));
}

// A process of each entity under one number, and what each entity's contract
// of that number carries; the prefeitura's process is planned by a cost
// centre whose power (02) is not its organ (07).
TEST(ProcessosDoMes, AContractTakesItsOwnEntitysProcessAndEveryAwardedItem)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    test::executa(c, {
        QStringLiteral("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, PODER, ORGAO, UNIDADE) VALUES (3, 1, '02', '07', '04')"),
        // A catalogue item whose unit is not registered.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, DTAINSERE) VALUES ('003.001', 'KIT DE LIMPEZA', 'KIT', '2012-01-01')"),
    });
    // The prefeitura's 000045/15: two items for F1, one with 4-decimal price
    // and one of the unregistered unit, planned without expense record.
    test::processo(c, 1, 1, QStringLiteral("000045/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-10"),
                   QStringLiteral("EXECUCAO_OBRA, DTREAL"), QStringLiteral("'2', '2015-02-20'"));
    test::executa(c, {
        QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, ITEM_AG, CODCCUSTO, VAMED1, QUAN1) VALUES (1, 1, '001.001', 1, 3, 150, 3)"),
        QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, ITEM_AG, CODCCUSTO, VAMED1, QUAN1) VALUES (1, 2, '003.001', 2, 3, 20, 2)"),
    });
    test::adjudica(c, 1, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("149.6149"), QStringLiteral("3"));
    test::adjudica(c, 1, 2, QStringLiteral("003.001"), QStringLiteral("F1"), QStringLiteral("19.9"), QStringLiteral("2"));
    // The chamber's 000045/15, a works process: an item for F1 too.
    test::processo(c, 2, 2, QStringLiteral("000045/15"), QStringLiteral("OBRA TOMADA"), QStringLiteral("2015-03-10"),
                   QStringLiteral("EXECUCAO_OBRA"), QStringLiteral("'1'"));
    test::itemPlanejado(c, 2, 1, QStringLiteral("002.001"), 20, 2);
    test::adjudica(c, 2, 1, QStringLiteral("002.001"), QStringLiteral("F1"), QStringLiteral("10"), QStringLiteral("7"));
    for (const auto& [codigo, empresa] : {std::pair{"0012/2015", 1}, std::pair{"0013/2015", 2}})
        c.execute(QStringLiteral("INSERT INTO CONTRATOS (CODIGO, ANO, EMPRESA, CODIF, FLEGAL, MODALI, PROCLIC, TIPOCO, OBJETO, DTASSI, "
                                 "VIGENI, VIGENF, VALCON) "
                                 "VALUES (?, '2015', ?, 'F1', 'LICITAÇÃO', 'PREGÃO', '000045/15', '02', 'OBJETO', '2015-03-12', "
                                 "'2015-03-12', '2015-12-31', 100)"),
                  {QString::fromLatin1(codigo), empresa});

    // The prefeitura: its two items (the unregistered unit's kept), its
    // process's unit by power, no works origin.
    const test::SaidaGerador prefeitura = test::geraArquivo(inst, QStringLiteral("CONTRATOS"), 3, 1);
    const QStringList r10 = doTipo(prefeitura, QStringLiteral("10"));
    ASSERT_EQ(r10.size(), 1);
    EXPECT_EQ(r10[0].section(u';', 7, 7).toStdString(), "2");        // a procurement, not the chamber's works
    EXPECT_EQ(r10[0].section(u';', 9, 9).toStdString(), "02004");    // the unit of the process
    EXPECT_EQ(doTipo(prefeitura, QStringLiteral("11")),
              (QStringList{"11;20150012;001001;3,0000;149,6149;", "11;20150012;003001;2,0000;19,9000;"}));
    // The same unit and price in the procurement files.
    const test::SaidaGerador julglic = test::geraArquivo(inst, QStringLiteral("JULGLIC"), 3, 1);
    const test::SaidaGerador homolic = test::geraArquivo(inst, QStringLiteral("HOMOLIC"), 3, 1);
    const QStringList j10 = doTipo(julglic, QStringLiteral("10")), h10 = doTipo(homolic, QStringLiteral("10"));
    ASSERT_EQ(j10.size(), 2);
    ASSERT_EQ(h10.size(), 2);
    EXPECT_EQ(j10[0].section(u';', 2, 2).toStdString(), "02004");
    EXPECT_EQ(j10[0].section(u';', 9, 10).toStdString(), "149,6149;3,0000");
    EXPECT_EQ(h10[0].section(u';', 9, 10).toStdString(), "3,0000;149,6149");
    EXPECT_EQ(j10[1].section(u';', 8, 8).toStdString(), "003001");
    EXPECT_EQ(h10[1].section(u';', 8, 8).toStdString(), "003001");

    // The chamber: its own item only, its works origin.
    const test::SaidaGerador camara = test::geraArquivo(inst, QStringLiteral("CONTRATOS"), 3, 2);
    const QStringList c10 = doTipo(camara, QStringLiteral("10"));
    ASSERT_EQ(c10.size(), 1);
    EXPECT_EQ(c10[0].section(u';', 7, 7).toStdString(), "1");
    EXPECT_EQ(c10[0].section(u';', 9, 9).toStdString(), "01001");
    EXPECT_EQ(doTipo(camara, QStringLiteral("11")), QStringList{"11;20150013;002001;7,0000;10,0000;"});
}

// A supplier whose CNPJ fails its check digits wins an item of a competitive
// process, of a dispensation and a contract: each file that writes the
// document logs it once per process, naming the process and the supplier.
TEST(ProcessosDoMes, AnInvalidDocumentIsLoggedByEveryFileThatWritesIt)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    test::executa(c, {
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, NOM_FANT, UF) "
                       "VALUES ('F8', 'DISTRIBUIDORA GAMA LTDA', '01', '08.231.499/0001-51', 'GAMA', 'MG')"),
        QStringLiteral("INSERT INTO DESFOR_SOCIOS (CODIF, CODIF_SOCIO, CARGOSOCIO) VALUES ('F8', 'S1', '3')"),
    });
    test::processo(c, 1, 1, QStringLiteral("000012/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-10"),
                   QStringLiteral("DTREAL"), QStringLiteral("'2015-02-20'"));
    test::processo(c, 2, 1, QStringLiteral("000031/15"), QStringLiteral("DISPENSA"), QStringLiteral("2015-03-10"),
                   QStringLiteral("DETALHE"), QStringLiteral("'URGÊNCIA'"));
    for (const int numlic : {1, 2}) {
        test::itemPlanejado(c, numlic, 1, QStringLiteral("001.001"), 10, 1);
        test::itemPlanejado(c, numlic, 2, QStringLiteral("001.002"), 10, 1);
        // Two items of one process: one entry.
        test::adjudica(c, numlic, 1, QStringLiteral("001.001"), QStringLiteral("F8"), QStringLiteral("2"), QStringLiteral("5"));
        test::adjudica(c, numlic, 2, QStringLiteral("001.002"), QStringLiteral("F8"), QStringLiteral("3"), QStringLiteral("5"));
        test::executa(c, {
            QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF, OBS) VALUES (%1, 'F8', 'MENOR PREÇO')").arg(numlic),
            QStringLiteral("INSERT INTO PUBLICLIC VALUES (%1, '2015-03-12', 'DIÁRIO OFICIAL')").arg(numlic),
        });
    }
    c.execute(QStringLiteral("INSERT INTO CONTRATOS (CODIGO, ANO, EMPRESA, CODIF, FLEGAL, MODALI, PROCLIC, TIPOCO, OBJETO, DTASSI) "
                             "VALUES ('0012/2015', '2015', 1, 'F8', 'LICITAÇÃO', 'PREGÃO', '000012/15', '02', 'OBJETO', '2015-03-12')"));
    c.execute(QStringLiteral("INSERT INTO CPFCONTRATOS VALUES ('0012/2015', '111.444.777-35', 'F')"));

    const QString pessoa = QStringLiteral(": DISTRIBUIDORA GAMA LTDA (CÓDIGO: F8).");
    const QString resolver = QStringLiteral("CORRIGIR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. CÓDIGO: F8");
    const struct {
        const char* arquivo;
        const char* onde;
        const char* papel;
    } casos[] = {
        {"HABLIC", "PROCESSO 000012/2015", "FORNECEDOR"},
        {"JULGLIC", "PROCESSO 000012/2015", "FORNECEDOR"},
        {"HOMOLIC", "PROCESSO 000012/2015", "FORNECEDOR"},
        {"DISPENSA", "PROCESSO 000031/2015", "FORNECEDOR"},
        {"CONTRATOS", "CONTRATO 0012/2015", "CONTRATADO"},
    };
    for (const auto& caso : casos) {
        const QString arquivo = QString::fromLatin1(caso.arquivo), papel = QString::fromLatin1(caso.papel);
        const test::SaidaGerador s = test::geraArquivo(inst, arquivo, 3);
        ASSERT_TRUE(s.existe) << caso.arquivo;
        std::vector<const LogEntry*> documentos;
        for (const LogEntry& l : s.log)
            if (l.TIPOARQUIVO.startsWith(QStringLiteral("CPF/CNPJ")))
                documentos.push_back(&l);
        ASSERT_EQ(documentos.size(), 1u) << caso.arquivo;
        const LogEntry& l = *documentos.front();
        EXPECT_EQ(l.STATUS.toStdString(), "ERRO");
        EXPECT_EQ(l.TIPOARQUIVO, QStringLiteral("CPF/CNPJ DO ") + papel);
        EXPECT_EQ(l.DESCRICAO.toStdString(),
                  (QStringLiteral("CNPJ INVÁLIDO: 08.231.499/0001-51. ARQUIVO: ") + arquivo + QStringLiteral(". ") +
                   QString::fromLatin1(caso.onde) + QStringLiteral(". ") + papel + pessoa)
                      .toStdString());
        EXPECT_EQ(l.RESOLVER, resolver);
        // The line is still written with the document as registered.
        EXPECT_TRUE(s.linhas.join(u'\n').contains(QStringLiteral("08231499000151"))) << caso.arquivo;
    }
}

} // namespace
