/*
 * Drives one run of the generation engine with fixed test parameters and a fixed clock, then reads
 * back the CSV it wrote and its log into a SaidaGerador. confereArquivo, logDeArquivoSemDados and
 * confereSaldos check such a result. insere and the text converters help set up data and print
 * readable failures. The CSV is deleted after it is read, so the next run on the same installation
 * cannot pick up a stale file.
 */
#include "support/gerador.h"

#include "format/cp1252.h"
#include "format/decimal.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace sicom::test {

SaidaGerador geraArquivo(const Instalacao& inst, const QString& arquivo, int mes, int entidade,
                         const std::function<void(ParametrosExecucao&)>& ajusta)
{
    // The monthly case is geraArquivoDoTipo with AcompanhamentoMensal.
    return geraArquivoDoTipo(inst, AcompanhamentoMensal, arquivo, mes, entidade, ajusta);
}

SaidaGerador geraArquivoDoTipo(const Instalacao& inst, int tipo, const QString& arquivo, int mes, int entidade,
                               const std::function<void(ParametrosExecucao&)>& ajusta)
{
    const QString saida = inst.root + QStringLiteral("saida");
    // mkpath also creates missing parents, and it succeeds when the folder already exists.
    QDir().mkpath(saida);
    ParametrosExecucao p;
    p.tipo = TipoGeracao(tipo);
    if (tipo == InstrumentosPlanejamento)
        p.tipoLrf = 1;
    p.municipio = 1338;
    p.entidade = entidade;
    p.mesReferencia = mes;
    p.pasta = saida;
    p.zipar = false;
    p.salvaParametros = false;
    p.arquivos = {arquivo};
    // The log is the generator's own: the check of the packed remittance,
    // which looks across files, has tests of its own.
    p.verificaRemessa = false;
    // ajusta runs after every default is set, so it can override any of them, p.tipo included.
    if (ajusta)
        ajusta(p);

    TDM dm(inst.ctx);
    MotorGeracao motor(dm);
    // The fixed clock makes every date and time the engine writes the same on each run.
    motor.defineRelogio([] { return QDateTime(QDate(2015, 2, 5), QTime(10, 30)); });
    SaidaGerador s;
    s.resultado = motor.executa(p);
    s.log = motor.log().entradas();
    // If ajusta cleared p.tipo, there is no kind and the subfolder part of the path is empty.
    const RemittanceKind* kind = p.tipo ? tipoGeracao(*p.tipo) : nullptr;
    QFile f(saida + QLatin1Char('/') + (kind ? kind->subpasta : QString()) + QLatin1Char('/') + arquivo + QStringLiteral(".CSV"));
    // When the engine wrote no file, existe stays false and csv and linhas stay empty.
    s.existe = f.open(QIODevice::ReadOnly);
    if (s.existe) {
        s.csv = f.readAll();
        s.linhas = fromCp1252(s.csv).split(QStringLiteral("\r\n"));
        // A final CRLF leaves one empty element, which is dropped. For example, "A\r\nB\r\n" gives
        // ["A", "B"].
        if (!s.linhas.isEmpty() && s.linhas.last().isEmpty())
            s.linhas.removeLast();
        f.close();
        f.remove();   // the next run of the same installation starts clean
    }
    return s;
}

void confereArquivo(const SaidaGerador& s, const std::vector<const char*>& linhas, const std::vector<EntradaEsperada>& log)
{
    // Stops the test at once if the file is missing, showing the engine's message.
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    QStringList esperadas;
    for (const char* l : linhas)
        esperadas << QString::fromUtf8(l);
    // Both sides are compared as one joined text, so a failure shows the whole file.
    EXPECT_EQ(s.linhas.join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString());
    // An expected file with no lines also expects one more log entry, the empty-file warning,
    // placed last.
    const std::size_t aviso = linhas.empty() ? 1 : 0;
    // This is an ASSERT so that the indexing in the loop below stays within both vectors.
    ASSERT_EQ(s.log.size(), log.size() + aviso);
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(s.log[i].TIPOARQUIVO.toStdString(), log[i].campo) << i;
        EXPECT_EQ(s.log[i].DESCRICAO.toStdString(), log[i].problema) << i;
        EXPECT_EQ(s.log[i].REGISTRO, log[i].linha) << i;
    }
    if (aviso) {
        const LogEntry& e = s.log.back();
        EXPECT_EQ(e.TIPOARQUIVO, QStringLiteral("ARQUIVO GERADO SEM NENHUMA LINHA"));
        EXPECT_EQ(e.DESCRICAO, QStringLiteral("O arquivo %1.CSV foi gerado sem nenhuma linha.").arg(e.ARQUIVO));
        EXPECT_EQ(e.REGISTRO, 0);
        EXPECT_EQ(e.STATUS, kStatusAdvertencia);
    }
}

bool logDeArquivoSemDados(const SaidaGerador& s)
{
    // A file with lines must have no log entries. A file without lines must have exactly the one
    // warning entry.
    if (!s.linhas.isEmpty())
        return s.log.empty();
    return s.log.size() == 1 && s.log[0].TIPOARQUIVO == QLatin1String("ARQUIVO GERADO SEM NENHUMA LINHA") &&
           s.log[0].STATUS == kStatusAdvertencia;
}

void insere(db::Connection& c, const char* inicio, std::initializer_list<const char*> valores)
{
    for (const char* v : valores)
        c.execute(QString::fromUtf8(inicio) + QString::fromUtf8(v));
}

std::vector<std::string> comoTexto(const QStringList& linhas)
{
    std::vector<std::string> out;
    for (const QString& l : linhas)
        out.push_back(l.toStdString());
    return out;
}

std::vector<std::string> textosDoLog(const SaidaGerador& s)
{
    std::vector<std::string> out;
    for (const LogEntry& e : s.log)
        out.push_back((e.TIPOARQUIVO + QStringLiteral(" | ") + e.DESCRICAO + QStringLiteral(" | ") + e.RESOLVER).toStdString());
    return out;
}

const CamposSaldo kSaldosCtb{"20", {2, 3}, 4, 5, "21", {1, 2}, 4, 6};
const CamposSaldo kSaldosCaixa{"11", {1}, 2, 3, "12", {2}, 3, 6};

void confereSaldos(const QStringList& linhas, const CamposSaldo& c, const std::string& onde)
{
    // Joins the chosen fields with '/'. value() returns an empty string for an index past the end,
    // so a short record cannot crash it.
    auto chave = [](const QStringList& campos, const std::vector<int>& indices) {
        QStringList k;
        for (int i : indices)
            k << campos.value(i);
        return k.join(QLatin1Char('/'));
    };
    Decimal saldo, final;
    QString atual;
    // Checks the running balance of the open balance record against its closing balance. It runs
    // when the next balance record starts and once more after the loop for the last one.
    auto fecha = [&] {
        if (!atual.isEmpty()) {
            EXPECT_EQ(saldo.toString(2), final.toString(2)) << onde << " " << atual.toStdString();
        }
    };
    for (const QString& l : linhas) {
        const QStringList campos = l.split(QLatin1Char(';'));
        // split always returns at least one element, so campos[0] exists even for an empty line.
        if (campos[0] == QLatin1String(c.saldo)) {
            fecha();
            atual = chave(campos, c.chaveSaldo);
            saldo = Decimal::parse(campos.value(c.inicial));
            final = Decimal::parse(campos.value(c.final));
        } else if (campos[0] == QLatin1String(c.movimento)) {
            // A movement must carry the key of the balance above it. A movement before any balance
            // is compared with an empty key.
            EXPECT_EQ(chave(campos, c.chaveMovimento), atual) << onde << " " << l.toStdString();
            const Decimal v = Decimal::parse(campos.value(c.valor));
            // Direction "1" adds and any other value subtracts. For example, an opening of 100.00
            // with movements "1" 30.00 and "2" 10.00 must reach a closing of 120.00.
            saldo = campos.value(c.direcao) == QLatin1String("1") ? saldo + v : saldo - v;
        }
    }
    fecha();
}

} // namespace sicom::test
