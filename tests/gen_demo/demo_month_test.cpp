// The monthly files on the demo installation: every built file has content,
// every line of a record type has the same number of fields, whatever text
// the demo data holds (";" and line breaks included), and the files of known
// layouts write each of their record types, with its field count, in some
// month of the quarter. Across the quarter of both entities, the fleet,
// budget changes, revenues and empty files hold together.

#include "demo/demo.h"
#include "engine/motor.h"
#include "format/cp1252.h"
#include "support/gerador.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace sicom;

namespace {

// The fields of each record type of the files whose layouts this test knows.
const std::map<QString, std::map<QString, qsizetype>> kCampos = {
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
    {"EXT", {{"10", 8}, {"20", 8}, {"21", 7}, {"22", 10}, {"23", 9}}},
    {"AEX", {{"10", 10}}},
    {"NTF", {{"10", 21}, {"20", 12}}},
    {"CVC", {{"10", 18}, {"20", 15}, {"30", 10}, {"40", 7}}},
    {"ITEM", {{"10", 6}}},
    {"REGLIC", {{"10", 6}}},
    {"ABERLIC", {{"10", 32}, {"11", 7}, {"12", 7}, {"13", 7}, {"14", 11}, {"16", 15}}},
    {"RESPLIC", {{"10", 7}, {"20", 15}}},
    {"HABLIC", {{"10", 27}, {"11", 10}}},
    {"JULGLIC", {{"10", 11}, {"30", 8}}},
    {"HOMOLIC", {{"10", 11}, {"30", 7}}},
    {"PARELIC", {{"10", 8}}},
    {"CTB", {{"10", 15}, {"20", 6}, {"21", 9}}},
    {"CAIXA", {{"10", 4}, {"11", 4}, {"12", 9}}},
    {"RSP", {{"10", 12}, {"11", 6}, {"12", 4}, {"20", 18}, {"21", 4}}},
    {"REGADESAO", {{"10", 19}, {"11", 7}}},
    {"DISPENSA", {{"10", 14}, {"11", 8}, {"12", 8}, {"13", 8}, {"14", 8}, {"15", 10}, {"16", 16}, {"17", 23}}},
    {"CONTRATOS", {{"10", 28}, {"11", 5}, {"12", 12}, {"13", 5}, {"20", 15}}},
    {"CONV", {{"99", 1}}},
};

// The revenue, extra-budget, invoice and fleet files whose every record type
// the prefeitura's February has.
const QStringList kCompletosEmFevereiro{"PAREC", "REC", "ARC", "LAO", "AOC", "DDC", "PARPPS", "DCLRF", "SUPDEF", "CONSID",
                                        "EXT", "AEX", "NTF", "CVC"};

struct Arquivo {
    QStringList linhas;
    std::map<QString, qsizetype> campos;   // fields per record type
};

// The lines of a written file, checked: CRLF, no line break inside a line,
// never two ";" in a row, one field count per record type (the known one
// when the file is in kCampos, "99" alone having one field). The record
// types met are added to `vistos`.
Arquivo confereArquivo(const QString& saida, const QString& nome, std::map<QString, std::set<QString>>& vistos)
{
    QFile f(saida + QStringLiteral("/ACOMP_MENS/") + nome + QStringLiteral(".CSV"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n")) << nome.toStdString();
    const QStringList linhas = fromCp1252(bytes.left(bytes.size() - 2)).split(QStringLiteral("\r\n"));
    const auto conhecido = kCampos.find(nome);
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
        if (conhecido == kCampos.end())
            continue;
        if (tipo == QLatin1String("99")) {
            EXPECT_EQ(linhas.size(), 1) << nome.toStdString();
            EXPECT_EQ(n, 1) << nome.toStdString();
            if (conhecido->second.count(tipo))
                vistos[nome].insert(tipo);
            continue;
        }
        const auto esperado = conhecido->second.find(tipo);
        if (esperado == conhecido->second.end()) {
            ADD_FAILURE() << nome.toStdString() << ": record type " << tipo.toStdString() << " not in its layout";
            continue;
        }
        EXPECT_EQ(n, esperado->second) << nome.toStdString() << " record " << tipo.toStdString() << "\n" << linha.toStdString();
        vistos[nome].insert(tipo);
    }
    return {linhas, campos};
}

// The lines of one file of the last run.
QStringList linhasDe(const QString& saida, const QString& nome)
{
    QFile f(saida + QStringLiteral("/ACOMP_MENS/") + nome + QStringLiteral(".CSV"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    return fromCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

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

    auto executa = [&](int entidade, int mes, const QStringList& marcados, std::vector<LogEntry>* log = nullptr) {
        TDM dm(ctx);
        MotorGeracao motor(dm);
        ParametrosExecucao p;
        p.tipo = AcompanhamentoMensal;
        p.municipio = 1338;
        p.entidade = entidade;
        p.mesReferencia = mes;
        p.pasta = saida;
        p.zipar = false;
        p.salvaParametros = false;
        p.arquivos = marcados;
        ResultadoExecucao r = motor.executa(p);
        if (log)
            *log = motor.log().entradas();
        return r;
    };

    std::map<QString, std::set<QString>> vistos;
    const QStringList arquivos{"IDE", "PESSOA", "ORGAO", "CONSOR", "PAREC", "REC", "ARC", "LAO", "AOC", "ITEM", "REGLIC",
                               "ABERLIC", "RESPLIC", "HABLIC", "JULGLIC", "HOMOLIC", "PARELIC", "REGADESAO", "DISPENSA",
                               "CONTRATOS", "CONV", "CTB", "CAIXA", "EMP", "ANL", "RSP", "LQD", "ALQ", "EXT", "AEX", "OPS",
                               "AOP", "OBELAC", "AOB", "NTF", "CVC", "DDC", "PARPPS", "DCLRF", "SUPDEF", "CONSID"};
    for (const int entidade : {1, 2}) {
        const ResultadoExecucao r = executa(entidade, 2, {});
        ASSERT_NE(r.estado, ResultadoExecucao::Falhou) << r.mensagem.text.toStdString();
        // Every built file is written; the others are listed as not available.
        const auto escritos = std::count_if(r.arquivos.begin(), r.arquivos.end(),
                                            [](const LinhaArquivo& l) { return l.imagem != LinhaArquivo::Indisponivel; });
        ASSERT_EQ(int(escritos), int(arquivos.size()));

        for (const QString& nome : arquivos) {
            const Arquivo a = confereArquivo(saida, nome, vistos);
            // Only the municipality reports the procurement decrees.
            if (entidade == 2 && nome == QLatin1String("REGLIC")) {
                EXPECT_EQ(a.linhas, QStringList{QStringLiteral("99;")});
            }
            // The prefeitura's February has every record type of these files;
            // the chamber sends no budget changes.
            if (!kCompletosEmFevereiro.contains(nome))
                continue;
            if (entidade == 1) {
                EXPECT_EQ(a.campos, kCampos.at(nome)) << nome.toStdString();
            } else if (nome == QLatin1String("LAO") || nome == QLatin1String("AOC")) {
                EXPECT_EQ(a.campos, (std::map<QString, qsizetype>{{"99", 1}})) << nome.toStdString();
            }
        }
        // The big files of the prefeitura carry the month's movements.
        if (entidade == 1) {
            for (const LinhaArquivo& l : r.arquivos) {
                if (QStringList{"EMP.CSV", "LQD.CSV", "OPS.CSV"}.contains(l.arquivo)) {
                    EXPECT_GT(l.linhas, 1000) << l.arquivo.toStdString();
                }
            }
        }
    }

    // The files of known layouts in the quarter's other months: every record
    // type of each is met in some month.
    QStringList conhecidos;
    for (const auto& [nome, tipos] : kCampos)
        conhecidos << nome;
    for (const int mes : {1, 3}) {
        const ResultadoExecucao r = executa(1, mes, conhecidos);
        ASSERT_NE(r.estado, ResultadoExecucao::Falhou) << r.mensagem.text.toStdString();
        for (const QString& nome : conhecidos)
            confereArquivo(saida, nome, vistos);
    }
    for (const auto& [nome, tipos] : kCampos)
        for (const auto& [tipo, n] : tipos)
            EXPECT_TRUE(vistos[nome].count(tipo)) << nome.toStdString() << " record " << tipo.toStdString() << " never written";

    // The bank accounts and the cash balance in every month, for both
    // entities, with the receipt orders that hold several receipts (the FPM
    // with its FUNDEB deduction, a batch of tax documents, a yield with a
    // refund) and the cash receipt of a source no cash account carries.
    {
        TDM dm(ctx);
        db::ResultSet rs = dm.Conexao().query(QStringLiteral(
            "select count(*), "
            "       sum(case when exists (select 1 from RECEIT d join RECDIS dd on dd.FICHA = d.FICHA "
            "                              where d.ORDCRE = o.ORDCRE and dd.CODRE starting with '9517') then 1 else 0 end) "
            "  from ORDCRE o where (select count(*) from RECEIT r where r.ORDCRE = o.ORDCRE) > 1"));
        ASSERT_TRUE(rs.next());
        EXPECT_GE(rs[0].toInt(), 7);   // a batch of taxes and the FPM deposits each month, the yield once
        EXPECT_GE(rs[1].toInt(), 3);   // every FPM deposit with its deduction
    }
    for (const int entidade : {1, 2}) {
        for (int mes = 1; mes <= 3; ++mes) {
            const ResultadoExecucao r = executa(entidade, mes, {"CTB", "CAIXA"});
            ASSERT_NE(r.estado, ResultadoExecucao::Falhou) << r.mensagem.text.toStdString();
            const std::string onde = "entity " + std::to_string(entidade) + " month " + std::to_string(mes);
            const QStringList ctb = confereArquivo(saida, QStringLiteral("CTB"), vistos).linhas;
            EXPECT_TRUE(std::any_of(ctb.begin(), ctb.end(), [](const QString& l) { return l.startsWith(QLatin1String("21;")); }))
                << onde;
            test::confereSaldos(ctb, test::kSaldosCtb, onde + " CTB");
            test::confereSaldos(confereArquivo(saida, QStringLiteral("CAIXA"), vistos).linhas, test::kSaldosCaixa, onde + " CAIXA");
        }
    }

    // The quarter of both entities: each sends its own fleet; every budget
    // change has one key and adds up its origins; PAREC and REC give a
    // deduction one nature and identifier; no file goes out empty unseen.
    auto campos = [&](const QString& nome) {
        std::vector<QStringList> r;
        for (const QString& l : linhasDe(saida, nome))
            r.push_back(l.split(QLatin1Char(';')));
        return r;
    };
    auto centavos = [](const QString& v) { return qRound64(QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 100); };
    std::map<int, std::set<QString>> frota;
    std::set<std::pair<QString, QString>> deducoesParec, deducoesRec;   // nature, identifier
    std::set<QString> vaziosAvisados;
    for (const int entidade : {1, 2}) {
        for (const int mes : {1, 2, 3}) {
            SCOPED_TRACE("entidade " + std::to_string(entidade) + " mês " + std::to_string(mes));
            std::vector<LogEntry> log;
            const ResultadoExecucao r = executa(entidade, mes, {"PAREC", "REC", "AOC", "CVC", "NTF"}, &log);
            ASSERT_NE(r.estado, ResultadoExecucao::Falhou) << r.mensagem.text.toStdString();
            for (const QStringList& c : campos(QStringLiteral("CVC")))
                if (c[0] != QLatin1String("99"))
                    frota[entidade].insert(c[3]);
            for (const LogEntry& e : log)
                EXPECT_FALSE(entidade == 2 && e.TIPOARQUIVO == QLatin1String("Marca sem informação!")) << e.RESOLVER.toStdString();

            std::map<QString, qint64> aberto, origens;   // reduced code -> record 11, sum of its records 13
            for (const QStringList& c : campos(QStringLiteral("AOC"))) {
                if (c[0] == QLatin1String("11")) {
                    EXPECT_TRUE(aberto.emplace(c[1], centavos(c[4])).second) << "AOC key twice: " << c[1].toStdString();
                } else if (c[0] == QLatin1String("13")) {
                    origens[c[1]] += centavos(c[3]);
                } else if (c[0] == QLatin1String("12") || c[0] == QLatin1String("14")) {
                    EXPECT_TRUE(aberto.count(c[1])) << "AOC record " << c[0].toStdString() << " of no change: " << c[1].toStdString();
                }
            }
            EXPECT_EQ(aberto, origens);

            for (const auto& [nome, deducoes] : {std::pair{QStringLiteral("PAREC"), &deducoesParec}, std::pair{QStringLiteral("REC"), &deducoesRec}})
                for (const QStringList& c : campos(nome)) {
                    if (c[0] != QLatin1String("10"))
                        continue;
                    EXPECT_EQ(c[5].size(), 8) << nome.toStdString() << ": " << c.join(u';').toStdString();
                    if (c[3] == QLatin1String("1"))
                        deducoes->insert({c[5], c[4]});
                    // The IPTU keeps its name, whatever the chamber's codes hold.
                    if (nome == QLatin1String("REC") && c[1] == QLatin1String("11120200")) {
                        EXPECT_EQ(c[6], QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA - IPTU"));
                    }
                }

            for (const LinhaArquivo& l : r.arquivos) {
                if (l.bytes != 0)
                    continue;
                const QString nome = QFileInfo(l.arquivo).completeBaseName();
                const bool avisado = std::any_of(log.begin(), log.end(), [&](const LogEntry& e) {
                    return e.STATUS == kStatusAdvertencia && e.TIPOARQUIVO == QLatin1String("ARQUIVO GERADO SEM NENHUMA LINHA") &&
                           e.ARQUIVO == nome;
                });
                EXPECT_TRUE(avisado) << l.arquivo.toStdString();
                EXPECT_NE(r.estado, ResultadoExecucao::Sucesso);
                vaziosAvisados.insert(QString::number(entidade) + QLatin1Char('/') + QString::number(mes) + QLatin1Char(' ') + nome);
            }
        }
    }
    for (const QString& placa : frota[2])
        EXPECT_FALSE(frota[1].count(placa)) << placa.toStdString();
    EXPECT_TRUE(frota[1].count(QStringLiteral("HMG7G89")));
    EXPECT_EQ(frota[2], (std::set<QString>{"GKQ4321", "HMG6F78", "HMG9J01"}));
    // Both deductions of the demo, the court's 95 and the entity's 97, as REC gives them.
    EXPECT_EQ(deducoesParec, (std::set<std::pair<QString, QString>>{{"17210102", "95"}, {"17220101", "95"}}));
    for (const auto& d : deducoesParec)
        EXPECT_TRUE(deducoesRec.count(d)) << d.first.toStdString() << " " << d.second.toStdString();
    // The chamber's March, all of its invoices electronic.
    EXPECT_EQ(vaziosAvisados, std::set<QString>{QStringLiteral("2/3 NTF")});
}

} // namespace
