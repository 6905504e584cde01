// The trial balance of the demo installation's whole year, generated month
// after month as an accountant would (January to December, then the
// closing month), for both entities: every line has the field count of the
// layout the generator declares for its record type, each month's debits equal its credits, every line opens with the
// closing of the month before, and every account's breakdowns add up to it.

#include "demo/demo.h"
#include "engine/motor.h"
#include "engine/registro.h"
#include "format/cp1252.h"
#include "format/decimal.h"
#include "generators/registry.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

using namespace sicom;

namespace {

// Fields of each record as the generator declares them: the account's
// totals, and each breakdown's detail fields (the account first) with its
// type and six amounts.
std::map<QString, qsizetype> camposDeclarados()
{
    std::map<QString, qsizetype> r;
    for (const LayoutRegistro* l : layoutsDoGerador(QStringLiteral("Balancete_CONTABIL")))
        r[QLatin1String(l->tipoRegistro)] = qsizetype(l->campos.size());
    return r;
}

// A balance as written: the amount and its nature, debit positive.
Decimal saldo(const QStringList& campos, qsizetype valor)
{
    const Decimal v = Decimal::parse(campos[valor]);
    return campos[valor + 1] == QLatin1String("C") ? -v : v;
}

// The four amounts of a line: opening, debits, credits, closing.
struct Valores {
    Decimal abertura, debito, credito, final;
    Valores& operator+=(const Valores& o)
    {
        abertura += o.abertura;
        debito += o.debito;
        credito += o.credito;
        final += o.final;
        return *this;
    }
    bool operator==(const Valores&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Valores& v)
{
    return os << v.abertura.toString().toStdString() << " + " << v.debito.toString().toStdString() << " - "
              << v.credito.toString().toStdString() << " = " << v.final.toString().toStdString();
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

    const std::map<QString, qsizetype> declarados = camposDeclarados();
    ASSERT_EQ(declarados.size(), 13u);   // record 10 and the breakdown types 11 to 22
    std::set<QString> tiposVistos;
    for (int entidade : {1, 2}) {
        std::map<QString, Decimal> fechamentoAnterior;   // type + detail -> closing of the month before
        for (int mes = 1; mes <= 13; ++mes) {
            const std::string onde = "entity " + std::to_string(entidade) + ", month " + std::to_string(mes);
            TDM dm(ctx);
            MotorGeracao motor(dm);
            ParametrosExecucao p;
            p.tipo = BalanceteContabil;
            p.municipio = 1338;
            p.entidade = entidade;
            p.mesReferencia = mes;
            p.pasta = saida;
            p.zipar = false;
            p.salvaParametros = false;
            // The trial balances alone, without the monthly archives their
            // bank accounts are checked against: the check of the two side by
            // side is the remittance check's demo test.
            p.verificaRemessa = false;
            const ResultadoExecucao r = motor.executa(p);
            ASSERT_EQ(r.estado, ResultadoExecucao::Sucesso) << onde << ": " << r.mensagem.text.toStdString();
            for (const LogEntry& l : motor.log().entradas())
                ADD_FAILURE() << onde << ": " << l.TIPOARQUIVO.toStdString() << " | " << l.DESCRICAO.toStdString() << " | "
                              << l.RESOLVER.toStdString();

            QFile f(saida + QStringLiteral("/BALANCETE/BALANCETE.CSV"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << onde;
            const QByteArray bytes = f.readAll();
            ASSERT_TRUE(bytes.endsWith("\r\n")) << onde;
            const QStringList linhas = fromCp1252(bytes.left(bytes.size() - 2)).split(QStringLiteral("\r\n"));

            Decimal debitos, creditos;
            std::map<QString, Decimal> fechamento;
            std::map<QString, Valores> contas, detalhes;   // account -> its record 10, the sum of its breakdowns
            for (const QString& linha : linhas) {
                const QStringList campos = linha.split(QLatin1Char(';'));
                const QString tipo = campos[0];
                const auto esperado = declarados.find(tipo);
                ASSERT_NE(esperado, declarados.end()) << onde << ": " << linha.toStdString();
                ASSERT_EQ(campos.size() - 1, esperado->second) << onde << ": " << linha.toStdString();
                tiposVistos.insert(tipo);
                const qsizetype n = campos.size() - 1;
                const QString chave = tipo + QLatin1Char('|') + QStringList(campos.mid(1, n - 7)).join(QLatin1Char(';'));
                const Valores v{saldo(campos, n - 6), Decimal::parse(campos[n - 4]), Decimal::parse(campos[n - 3]), saldo(campos, n - 2)};
                EXPECT_EQ(v.final, v.abertura + v.debito - v.credito) << onde << ": " << linha.toStdString();
                if (tipo == QLatin1String("10")) {
                    debitos += v.debito;
                    creditos += v.credito;
                    contas[campos[1]] += v;
                } else {
                    detalhes[campos[1]] += v;
                }
                // The revenue's nature and the bank account's code are never blank.
                if (tipo == QLatin1String("12")) {
                    EXPECT_EQ(campos[2].size(), 8) << onde << ": " << linha.toStdString();
                }
                if (tipo == QLatin1String("17") || tipo == QLatin1String("22")) {
                    EXPECT_FALSE(campos[3].trimmed().isEmpty()) << onde << ": " << linha.toStdString();
                }
                // Every line opens with the closing it had the month before (none: zero).
                if (mes > 1) {
                    const auto antes = fechamentoAnterior.find(chave);
                    EXPECT_EQ(v.abertura, antes == fechamentoAnterior.end() ? Decimal() : antes->second)
                        << onde << ": " << linha.toStdString();
                }
                fechamento[chave] = v.final;
            }
            EXPECT_EQ(debitos, creditos) << onde;
            EXPECT_GT(debitos, Decimal()) << onde;
            for (const auto& [conta, soma] : detalhes)
                EXPECT_EQ(soma, contas[conta]) << onde << ": account " << conta.toStdString();
            fechamentoAnterior = std::move(fechamento);
        }
    }
    // Every type of breakdown was written some month.
    for (const auto& [tipo, campos] : declarados)
        EXPECT_TRUE(tiposVistos.count(tipo)) << tipo.toStdString();
}

} // namespace
