// The monthly files on the demo installation: every built file has content,
// and every line of a record type has the same number of fields, whatever
// text the demo data holds (";" and line breaks included).

#include "demo/demo.h"
#include "engine/motor.h"
#include "format/cp1252.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace sicom;

namespace {

TEST(DemoMonth, EveryRecordTypeKeepsItsFieldCount)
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

    const QStringList arquivos{"IDE", "PESSOA", "ORGAO", "CONSOR", "PAREC", "REC", "ARC", "LAO", "AOC", "EMP", "ANL", "LQD", "ALQ",
                               "OPS", "AOP", "OBELAC", "AOB", "DDC", "PARPPS", "DCLRF", "SUPDEF", "CONSID"};
    // The fields of each record type of the layouts, where the demo month
    // has all of them ("99" has one).
    const std::map<QString, std::map<QString, qsizetype>> layouts{
        {"PAREC", {{"10", 9}, {"11", 4}}},
        {"REC", {{"10", 8}, {"11", 4}}},
        {"ARC", {{"20", 8}, {"21", 4}}},
        {"LAO", {{"10", 4}, {"11", 6}}},
        {"AOC", {{"10", 4}, {"11", 5}, {"12", 7}, {"13", 4}, {"14", 14}}},
        {"DDC", {{"99", 1}}},
        {"PARPPS", {{"99", 1}}},
        {"DCLRF", {{"99", 1}}},
        {"SUPDEF", {{"99", 1}}},
        {"CONSID", {{"99", 1}}},
    };
    for (const int entidade : {1, 2}) {
        TDM dm(ctx);
        MotorGeracao motor(dm);
        ParametrosExecucao p;
        p.tipo = AcompanhamentoMensal;
        p.municipio = QStringLiteral("1338");
        p.entidade = QString::number(entidade);
        p.mes = 1;   // February
        p.pasta = saida;
        p.zipar = false;
        p.salvaParametros = false;
        const ResultadoExecucao r = motor.executa(p);
        ASSERT_NE(r.estado, ResultadoExecucao::Falhou) << r.mensagem.text.toStdString();
        // Every built file is written; the others are listed as not available.
        const auto escritos = std::count_if(r.arquivos.begin(), r.arquivos.end(),
                                            [](const LinhaArquivo& l) { return l.imagem != LinhaArquivo::Indisponivel; });
        ASSERT_EQ(int(escritos), int(arquivos.size()));

        for (const QString& nome : arquivos) {
            QFile f(saida + QStringLiteral("/ACOMP_MENS/") + nome + QStringLiteral(".CSV"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
            const QByteArray bytes = f.readAll();
            ASSERT_TRUE(bytes.endsWith("\r\n")) << nome.toStdString();
            const QStringList linhas = fromCp1252(bytes.left(bytes.size() - 2)).split(QStringLiteral("\r\n"));
            // IDE has no record type: its lines are all of one kind.
            std::map<QString, qsizetype> campos;
            for (const QString& linha : linhas) {
                EXPECT_FALSE(linha.contains(QLatin1Char('\n')) || linha.contains(QLatin1Char('\r'))) << nome.toStdString();
                EXPECT_FALSE(linha.contains(QStringLiteral(";;"))) << nome.toStdString();
                const QString tipo = nome == QLatin1String("IDE") ? QString() : linha.section(QLatin1Char(';'), 0, 0);
                const qsizetype n = linha.count(QLatin1Char(';'));
                const auto [it, novo] = campos.emplace(tipo, n);
                EXPECT_TRUE(novo || it->second == n) << nome.toStdString() << " record " << tipo.toStdString() << ": " << n
                                                     << " fields instead of " << it->second << "\n" << linha.toStdString();
            }
            // The prefeitura's month has every record type of these layouts;
            // the chamber sends no budget changes.
            const auto layout = layouts.find(nome);
            if (layout == layouts.end())
                continue;
            if (entidade == 1) {
                EXPECT_EQ(campos, layout->second) << nome.toStdString();
            } else if (nome == QLatin1String("LAO") || nome == QLatin1String("AOC")) {
                EXPECT_EQ(campos, (std::map<QString, qsizetype>{{"99", 1}})) << nome.toStdString();
            } else {
                for (const auto& [tipo, n] : campos) {
                    const auto it = layout->second.find(tipo);
                    EXPECT_EQ(tipo == QLatin1String("99") ? 1 : it == layout->second.end() ? -1 : it->second, n)
                        << nome.toStdString() << " record " << tipo.toStdString();
                }
            }
        }
        // The big files of the prefeitura carry the month's movements.
        if (entidade == 1) {
            for (const LinhaArquivo& l : r.arquivos) {
                if (QStringList{"EMP.CSV", "LQD.CSV", "OPS.CSV"}.contains(l.arquivo))
                    EXPECT_GT(l.linhas, 1000) << l.arquivo.toStdString();
            }
        }
    }
}

} // namespace
