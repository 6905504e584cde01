// The trial balance of the demo installation's whole year, generated month
// after month as an accountant would (January to December, then the
// closing month): every line has its record type's field count, each
// month's debits equal its credits, and every line opens with the closing
// of the month before.

#include "demo/demo.h"
#include "engine/motor.h"
#include "format/cp1252.h"
#include "format/decimal.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace sicom;

namespace {

// Fields of each record: the account's totals, and each breakdown's detail
// fields (the account first) with its type and six amounts.
const std::map<QString, qsizetype> kCampos = {
    {"10", 8}, {"11", 11 + 7}, {"12", 3 + 7}, {"13", 4 + 7}, {"14", 14 + 7}, {"15", 2 + 7}, {"16", 3 + 7},
    {"17", 4 + 7}, {"18", 2 + 7}, {"19", 2 + 7}, {"20", 8 + 7}, {"21", 3 + 7}, {"22", 3 + 7},
};

// A balance as written: the amount and its nature, debit positive.
Decimal saldo(const QStringList& campos, qsizetype valor)
{
    const Decimal v = Decimal::parse(campos[valor]);
    return campos[valor + 1] == QLatin1String("C") ? -v : v;
}

TEST(DemoBalancete, TheYearChainsFromJanuaryToTheClosingMonth)
{
    test::TempDir tmp;
    demo::DemoOptions o;
    o.dir = tmp.file("demo");
    demo::buildDemo(o);
    config::ConfigContext ctx;
    ctx.programDir = o.dir + QLatin1Char('/');
    ctx.appData = QString();
    const QString saida = tmp.file("saida");
    QDir().mkpath(saida);

    std::map<QString, Decimal> fechamentoAnterior;   // type + detail -> closing of the month before
    std::set<QString> tiposVistos;
    for (int mes = 1; mes <= 13; ++mes) {
        TDM dm(ctx);
        MotorGeracao motor(dm);
        ParametrosExecucao p;
        p.tipo = BalanceteContabil;
        p.municipio = 1338;
        p.entidade = 1;
        p.mesReferencia = mes;
        p.pasta = saida;
        p.zipar = false;
        p.salvaParametros = false;
        const ResultadoExecucao r = motor.executa(p);
        ASSERT_NE(r.estado, ResultadoExecucao::Falhou) << mes << ": " << r.mensagem.text.toStdString();
        for (const LogEntry& l : motor.log().entradas())
            EXPECT_EQ(l.DESCRICAO.toStdString(), "SALDO DAS CONTAS CORRENTES DIFERE DO SALDO DA CONTA") << mes;

        QFile f(saida + QStringLiteral("/BALANCETE/BALANCETE.CSV"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << mes;
        const QByteArray bytes = f.readAll();
        ASSERT_TRUE(bytes.endsWith("\r\n")) << mes;
        const QStringList linhas = fromCp1252(bytes.left(bytes.size() - 2)).split(QStringLiteral("\r\n"));

        Decimal debitos, creditos;
        std::map<QString, Decimal> fechamento;
        for (const QString& linha : linhas) {
            const QStringList campos = linha.split(QLatin1Char(';'));
            const QString tipo = campos[0];
            const auto esperado = kCampos.find(tipo);
            ASSERT_NE(esperado, kCampos.end()) << mes << ": " << linha.toStdString();
            ASSERT_EQ(campos.size() - 1, esperado->second) << mes << ": " << linha.toStdString();
            tiposVistos.insert(tipo);
            const qsizetype n = campos.size() - 1;
            const QString chave = tipo + QLatin1Char('|') + QStringList(campos.mid(1, n - 7)).join(QLatin1Char(';'));
            const Decimal abertura = saldo(campos, n - 6), final = saldo(campos, n - 2);
            const Decimal debito = Decimal::parse(campos[n - 4]), credito = Decimal::parse(campos[n - 3]);
            EXPECT_EQ(final, abertura + debito - credito) << mes << ": " << linha.toStdString();
            if (tipo == QLatin1String("10")) {
                debitos += debito;
                creditos += credito;
            }
            // January's breakdowns open empty; every other line opens with
            // the closing it had the month before (none: zero).
            if (mes > 1) {
                const auto antes = fechamentoAnterior.find(chave);
                EXPECT_EQ(abertura, antes == fechamentoAnterior.end() ? Decimal() : antes->second)
                    << mes << ": " << linha.toStdString();
            }
            fechamento[chave] = final;
        }
        EXPECT_EQ(debitos, creditos) << mes;
        EXPECT_GT(debitos, Decimal()) << mes;
        fechamentoAnterior = std::move(fechamento);
    }
    // Every type of breakdown was written some month.
    for (const auto& [tipo, campos] : kCampos)
        EXPECT_TRUE(tiposVistos.count(tipo)) << tipo.toStdString();
}

} // namespace
