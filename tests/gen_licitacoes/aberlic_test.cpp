// ABERLIC: the opening of the competitive processes homologated in the
// month, with their lots, items, price survey and budget allocations.

#include "support/licitacoes.h"

using namespace sicom;
using test::ErroEsperado;

namespace {

const QString kColunas = QStringLiteral(
    "DATAE, NUMPRO, REGISTROPRECO, DTREAL, DISCR7, ESPECIETCE, DISCR, PRAZOEXTP, PRAZOEX, DISCR9, MICROEMPRESA");

// The processes of entity 1 homologated in March 2015 (and a few that are
// not), each planned with expense record 10 and awarded in session 2.
void processos(db::Connection& c)
{
    using test::adjudica;
    using test::itemPlanejado;
    using test::lance;
    using test::processo;
    // Invitation opened in January, three bidders, by item.
    processo(c, 1, 1, QStringLiteral("000012/15"), QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("2015-03-10"), kColunas,
             QStringLiteral("'2015-01-20', '7', 'N', '2015-02-02', 'Menor Preco - ITEM', NULL, 'AQUISIÇÃO DE COMBUSTÍVEIS', "
                            "'M', 12, 'MENSAL', '0'"));
    test::executa(c, {
        QStringLiteral("INSERT INTO PUBLICLIC (NUMLIC, DTPUB) VALUES (1, '2015-01-22')"),
        QStringLiteral("INSERT INTO PUBLICLIC (NUMLIC, DTPUB) VALUES (1, '2015-01-21')"),
        QStringLiteral("INSERT INTO CADORC (NUMORC, NUMLIC, DTORC) VALUES ('1/2015', 1, '2015-01-10')"),
        QStringLiteral("INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (1, 10, 5000)"),
    });
    itemPlanejado(c, 1, 1, QStringLiteral("001.001"), 10, 1);
    itemPlanejado(c, 1, 2, QStringLiteral("001.002"), 10, 1);
    c.execute(QStringLiteral("UPDATE CADPROLIC SET QUAN1 = 500, VAMED1 = 3.1 WHERE NUMLIC = 1 AND ITEM = 2"));
    for (const char* f : {"F1", "F2", "F3"})
        for (int item : {1, 2})
            lance(c, 1, 1, QLatin1String(f), item);
    adjudica(c, 1, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("3.40"), QStringLiteral("100"));
    adjudica(c, 1, 2, QStringLiteral("001.002"), QStringLiteral("F2"), QStringLiteral("3.05"), QStringLiteral("500"));

    // Auction by lot, every planned item in a lot; the form of payment holds a line feed.
    processo(c, 2, 1, QStringLiteral("000013/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-05"), kColunas,
             QStringLiteral("'2015-02-10', '3', 'S', '2015-02-25', 'Menor Preco - GLOBAL', '2', 'COMBUSTÍVEIS', "
                            "'D', 30, 'EM ATÉ 30 DIAS' || ASCII_CHAR(10) || ' DA ENTREGA', '1'"));
    itemPlanejado(c, 2, 1, QStringLiteral("001.001"), 10, 1, QStringLiteral("LOTE0001"));
    itemPlanejado(c, 2, 2, QStringLiteral("001.002"), 10, 1, QStringLiteral("LOTE0001"));
    itemPlanejado(c, 2, 3, QStringLiteral("002.001"), 10, 1, QStringLiteral("LOTE0002"));
    adjudica(c, 2, 1, QStringLiteral("001.001"), QStringLiteral("F1"), QStringLiteral("3.40"), QStringLiteral("100"), QStringLiteral("LOTE0001"));
    adjudica(c, 2, 2, QStringLiteral("001.002"), QStringLiteral("F1"), QStringLiteral("3.00"), QStringLiteral("100"), QStringLiteral("LOTE0001"));
    adjudica(c, 2, 3, QStringLiteral("002.001"), QStringLiteral("F2"), QStringLiteral("20.00"), QStringLiteral("10"), QStringLiteral("LOTE0002"));

    // Works by lot with one planned item out of any lot; the form of
    // payment, the execution term and the session date are missing; the
    // object holds a line feed.
    processo(c, 3, 1, QStringLiteral("000014/15"), QStringLiteral("OBRA TOMADA"), QStringLiteral("2015-03-12"), kColunas,
             QStringLiteral("'2015-02-02', '1', 'N', NULL, 'Menor Preco - GLOBAL', '1', 'REFORMA DA ESCOLA ' || ASCII_CHAR(10) || 'MUNICIPAL', "
                            "'M', NULL, NULL, '2'"));
    itemPlanejado(c, 3, 1, QStringLiteral("001.001"), 10, 1, QStringLiteral("LOTE0001"));
    itemPlanejado(c, 3, 2, QStringLiteral("001.002"), 10, 1);
    adjudica(c, 3, 1, QStringLiteral("001.001"), QStringLiteral("F6"), QStringLiteral("1.00"), QStringLiteral("1"), QStringLiteral("LOTE0001"));

    // A process number whose year is no number.
    processo(c, 4, 1, QStringLiteral("000015/1A"), QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("2015-03-13"), kColunas,
             QStringLiteral("'2015-02-03', '2', 'N', '2015-02-20', 'Tecnica e Preco', NULL, 'CONSULTORIA', 'M', 6, 'MENSAL', '0'"));
    itemPlanejado(c, 4, 1, QStringLiteral("002.001"), 10, 1);
    adjudica(c, 4, 1, QStringLiteral("002.001"), QStringLiteral("F7"), QStringLiteral("10.00"), QStringLiteral("1"));

    // Awarded, but with no bid in the last session: not opened.
    processo(c, 5, 1, QStringLiteral("000016/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-13"), kColunas,
             QStringLiteral("'2015-02-03', '4', 'N', '2015-02-20', 'Menor Preco - ITEM', NULL, 'PNEUS', 'M', 6, 'MENSAL', '0'"));
    itemPlanejado(c, 5, 1, QStringLiteral("002.001"), 10, 1);
    lance(c, 5, 1, QStringLiteral("F7"), 1);
    test::executa(c, {
        QStringLiteral("INSERT INTO CADPRO_FINAL (NUMLIC, ITEM, ITEMP, CADPRO, CODIF, ULT_SESSAO, SUBEM) VALUES (5, 1, 1, '002.001', 'F7', 2, '1')"),
    });

    // Homologated in March of another year; a process of the chamber.
    processo(c, 6, 1, QStringLiteral("000017/14"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2014-03-10"), kColunas,
             QStringLiteral("'2014-02-03', '5', 'N', '2014-02-20', 'Menor Preco - ITEM', NULL, 'PNEUS', 'M', 6, 'MENSAL', '0'"));
    itemPlanejado(c, 6, 1, QStringLiteral("002.001"), 10, 1);
    adjudica(c, 6, 1, QStringLiteral("002.001"), QStringLiteral("F7"), QStringLiteral("10.00"), QStringLiteral("1"));
    processo(c, 7, 2, QStringLiteral("000012/15"), QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("2015-03-10"), kColunas,
             QStringLiteral("'2015-02-03', '1', 'N', '2015-02-20', 'Menor Preco - ITEM', NULL, 'PAPEL', 'M', 6, 'MENSAL', '0'"));
    itemPlanejado(c, 7, 1, QStringLiteral("002.001"), 20, 2);
    adjudica(c, 7, 1, QStringLiteral("002.001"), QStringLiteral("F7"), QStringLiteral("10.00"), QStringLiteral("1"));
}

// The fields of the record 10 of a process, by its number.
QStringList registro10(const QStringList& linhas, const QString& numero)
{
    for (const QString& l : linhas)
        if (l.startsWith(QStringLiteral("10;")) && l.section(u';', 4, 4) == numero)
            return l.split(u';');
    return {};
}

TEST(AcompMensABERLIC, OpeningOfTheMonthsProcesses)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    processos(c);

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("ABERLIC"), 3);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();

    // The invitation, whole: its items without lot have records 12 but no 11
    // or 13; the survey and the forecast follow.
    const QString prefixo = QStringLiteral("02;02005;2015;000012;");
    const QStringList convite = {
        QStringLiteral("10;") + prefixo + QStringLiteral("1;7;1;20012015;20012015;21012015; ;") + test::pad({}, 50) +
            QStringLiteral("; ; ;02022015;1;2;") + test::pad(QStringLiteral("AQUISIÇÃO DE COMBUSTÍVEIS"), 500) + QStringLiteral("; ;3;") +
            test::pad({}, 250) + QStringLiteral(";2;12;") + test::pad(QStringLiteral("MENSAL"), 80) + QLatin1Char(';') +
            test::pad({}, 80) + QStringLiteral(";2;2;2;2;2;2;"),
        QStringLiteral("12;") + prefixo + QStringLiteral("001001;1;"),
        QStringLiteral("12;") + prefixo + QStringLiteral("001002;2;"),
        QStringLiteral("14;") + prefixo + QStringLiteral(" ;001001;10012015;3,4560;100,0000;0,00;"),
        QStringLiteral("14;") + prefixo + QStringLiteral(" ;001002;10012015;3,1000;500,0000;0,00;"),
        QStringLiteral("16;") + prefixo + QStringLiteral("02;02005;10;301;0008;2008; ;339030;102;5000,00;"),
    };
    const qsizetype inicio = s.linhas.indexOf(convite.front());
    ASSERT_GE(inicio, 0) << s.linhas.join(u'\n').toStdString();
    EXPECT_EQ(s.linhas.mid(inicio, convite.size()), convite);

    // The auction by lot: its lots and the items of each lot.
    const QString leilao = QStringLiteral("02;02005;2015;000013;");
    const QStringList lotes = {
        QStringLiteral("11;") + leilao + QStringLiteral("0001;") + test::pad(QStringLiteral("LOTE NRO: 0001"), 250) + QLatin1Char(';'),
        QStringLiteral("11;") + leilao + QStringLiteral("0002;") + test::pad(QStringLiteral("LOTE NRO: 0002"), 250) + QLatin1Char(';'),
        QStringLiteral("12;") + leilao + QStringLiteral("001001;1;"),
        QStringLiteral("12;") + leilao + QStringLiteral("001002;2;"),
        QStringLiteral("12;") + leilao + QStringLiteral("002001;3;"),
        QStringLiteral("13;") + leilao + QStringLiteral("0001;001001;"),
        QStringLiteral("13;") + leilao + QStringLiteral("0001;001002;"),
        QStringLiteral("13;") + leilao + QStringLiteral("0002;002001;"),
    };
    const qsizetype l = s.linhas.indexOf(lotes.front());
    ASSERT_GE(l, 0);
    EXPECT_EQ(s.linhas.mid(l, lotes.size()), lotes);

    // Record 10 of each process, by field: modality (6), nature (8),
    // kind (17), works regime (20), invitees (21), by lot (28), small companies (29-32).
    struct Caso {
        const char* numero;
        const char* ano;
        const char* modalidade;
        const char* natureza;
        const char* tipo;
        const char* regime;
        const char* convidados;
        const char* lote;
        const char* micro;
    } casos[] = {
        {"000012", "2015", "1", "1", "1", " ", "3", "2", "2;2;2;2"},
        {"000013", "2015", "5", "2", "1", " ", " ", "1", "1;1;1;1"},
        {"000014", "2015", "2", "1", "1", "5", " ", "2", "1;2;2;1"},
        {"000015", " ", "2", "1", "3", " ", " ", "2", "2;2;2;2"},
    };
    for (const Caso& k : casos) {
        const QStringList f = registro10(s.linhas, QString::fromLatin1(k.numero));
        ASSERT_EQ(f.size(), 33) << k.numero;
        EXPECT_EQ(f[3].toStdString(), k.ano) << k.numero;
        EXPECT_EQ(f[5].toStdString(), k.modalidade) << k.numero;
        EXPECT_EQ(f[7].toStdString(), k.natureza) << k.numero;
        EXPECT_EQ(f[16].toStdString(), k.tipo) << k.numero;
        EXPECT_EQ(f[19].toStdString(), k.regime) << k.numero;
        EXPECT_EQ(f[20].toStdString(), k.convidados) << k.numero;
        EXPECT_EQ(f[27].toStdString(), k.lote) << k.numero;
        EXPECT_EQ(f.mid(28, 4).join(u';').toStdString(), k.micro) << k.numero;
    }
    // Line feeds of the object and of the form of payment are dropped.
    EXPECT_EQ(registro10(s.linhas, QStringLiteral("000014"))[18], test::pad(QStringLiteral("REFORMA DA ESCOLA  MUNICIPAL"), 500));
    EXPECT_EQ(registro10(s.linhas, QStringLiteral("000013"))[24], test::pad(QStringLiteral("EM ATÉ 30 DIAS  DA ENTREGA"), 80));

    // The process with a bad year comes first (empty year); then by number.
    // Not opened: no bid in the last session, another year, another entity.
    QStringList numeros;
    for (const QString& linha : s.linhas)
        if (linha.startsWith(QStringLiteral("10;")))
            numeros << linha.section(u';', 4, 4);
    EXPECT_EQ(numeros, (QStringList{"000015", "000012", "000013", "000014"}));

    const QString resolver = QStringLiteral("Informar em: Compras > Cad.Licitação");
    const int obra = int(s.linhas.indexOf(registro10(s.linhas, QStringLiteral("000014")).join(u';'))) + 1;
    test::confereErros(s, QStringLiteral("ABERLIC"), {
        {1, QStringLiteral("ANO DO PROCESSO LICITATÓRIO: 000015/1A"),
         QStringLiteral("O NÚMERO DO PROCESSO (NUMLIC 4) NÃO TEM O ANO COM DOIS DÍGITOS NAS POSIÇÕES 8 E 9 (NNNNNN/AA). GRAVADO SEM O ANO."),
         QStringLiteral("Corrigir o número do processo em: Compras > Cad.Licitação")},
        {obra, QStringLiteral("A forma de pagamento da Licitação: 000014/2015"), QStringLiteral("NÃO INFORMADO."), resolver},
        {obra, QStringLiteral("Prazo de Execução da Licitação: 000014/2015"), QStringLiteral("NÃO INFORMADO."), resolver},
        {obra, QStringLiteral("Data prevista para recebimento da documentação"),
         QStringLiteral("Nao Informado para a licitação: 000014/2015"), resolver},
    });

    // Opened in January, homologated in March: nothing in January.
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("ABERLIC"), 1).linhas, QStringList{QStringLiteral("99;")});
}

} // namespace
