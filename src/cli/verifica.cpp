/*
 * Implements the verifica and compara commands. verifica optionally opens the installation's
 * database to widen the checks, runs verificaRemessa on a ZIP or folder, and prints the remittance
 * identity, the earlier months read, the files without a layout, each finding, and a summary with
 * the elapsed time. compara reads two remittances, takes the kind from their names, and lists per
 * file the records included, excluded and altered. Both commands exit with ValidationErrors when
 * they find something and with Ok otherwise.
 */
#include "cli/cli.h"

#include "data/basedados.h"
#include "engine/kinds.h"
#include "engine/verificacao.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace sicom::cli {
namespace {

// Builds aligned columns. A negative width pads on the right and the line number is right-aligned
// in 6, so "ERRO" is padded to 11 characters, the length of "ADVERTENCIA". The two-text arg fills
// %5 and %6 in one call.
QString linhaDoAchado(const Achado& a)
{
    return QStringLiteral("%1 %2 %3 %4 %5 | %6")
        .arg(a.erro ? QStringLiteral("ERRO") : QStringLiteral("ADVERTENCIA"), -11)
        .arg(a.arquivo, -10)
        .arg(a.linha, 6)
        .arg(a.campo, -24)
        .arg(a.problema, a.resolver);
}

} // namespace

int cmdVerifica(const QStringList& args)
{
    const Args a(args, {QStringLiteral("anteriores"), QStringLiteral("config")}, {});
    if (!a.ok() || a.positional().size() != 1) {
        err() << (a.ok() ? QStringLiteral("Uso: sicomgen verifica ARQUIVO.ZIP|PASTA [--anteriores PASTA] [--config DIR]") : a.error()) << Qt::endl;
        return BadArguments;
    }
    OpcoesVerificacao opcoes;
    opcoes.pastaAnteriores = a.value(QStringLiteral("anteriores"));
    // With the installation, the persons registered before the fiscal year
    // count as sent in earlier years, and the commitments, liquidations and
    // orders of a month whose archive is not at hand are looked up in the
    // database of the remittance's organ.
    std::unique_ptr<TDM> dm;
    // The database is opened only with --config. Any exception raised while opening it or reading
    // the client ends the command through falhou.
    if (a.has(QStringLiteral("config"))) {
        try {
            const config::ConfigContext ctx = contextFor(a.value(QStringLiteral("config")));
            config::setDefaultContext(ctx);
            dm = std::make_unique<TDM>(ctx);
            // MEXER, the client's fiscal year, gives the cut date of January 1st of that year.
            opcoes.pessoasAnteriores = pessoasCadastradasAntes(dm->Conexao(), QDate(dm->CdsCliente().MEXER.toInt(), 1, 1));
            // This pointer refers to the connection owned by dm, which is why dm lives in the
            // function scope until verificaRemessa has run.
            opcoes.base = &dm->Conexao();
        } catch (const std::exception& e) {
            return falhou(e);
        }
    }
    // Started after the database setup, so the reported time covers the verification alone.
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoVerificacao r = verificaRemessa(a.positional().first(), opcoes);
    if (!r.legivel) {
        err() << "[ERRO] " << r.erroLeitura << Qt::endl;
        return Failed;
    }
    // Dereferenced only after the legivel check, relying on a readable remittance carrying its
    // identity.
    const IdentidadeRemessa& id = *r.identidade;
    // tipoGeracao can answer null for an unknown kind, which is printed as "?".
    const RemittanceKind* kind = tipoGeracao(id.tipo);
    out() << "Remessa: " << (kind ? kind->titulo : QStringLiteral("?")) << ", município " << id.municipio;
    // A month greater than zero marks a monthly remittance, which names its organ. Otherwise the
    // identity is annual and shows only the fiscal year.
    if (id.mes > 0)
        out() << ", órgão " << id.orgao << QStringLiteral(", mês %1/%2").arg(id.mes, 2, 10, QLatin1Char('0')).arg(id.ano);
    else
        out() << ", exercício " << id.ano;
    out() << Qt::endl;
    // Only months after the first can have earlier remittances to read.
    if (id.mes > 1)
        out() << "Remessas anteriores lidas: " << (r.mesesAnteriores.isEmpty() ? QStringLiteral("nenhuma") : r.mesesAnteriores.join(QStringLiteral(", ")))
              << " (procuradas em " << r.pastasAnteriores.join(QStringLiteral(" e ")) << ")" << Qt::endl;
    if (!r.semLeiaute.isEmpty())
        out() << "Arquivos sem leiaute declarado (linhas não verificadas): " << r.semLeiaute.join(QStringLiteral(", ")) << Qt::endl;
    if (!r.achados.empty()) {
        out() << Qt::endl;
        for (const Achado& x : r.achados)
            out() << linhaDoAchado(x) << Qt::endl;
    }
    // Milliseconds become seconds with two decimals and a decimal comma, for example 1234 ms
    // prints as "1,23".
    out() << Qt::endl
          << QStringLiteral("%1 erro(s), %2 advertência(s) em %3 s.")
                 .arg(r.erros())
                 .arg(r.advertencias())
                 .arg(QString::number(relogio.elapsed() / 1000.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))
          << Qt::endl;
    // Warnings alone still give Ok.
    return r.erros() > 0 ? ValidationErrors : Ok;
}

int cmdCompara(const QStringList& args)
{
    const Args a(args, {}, {});
    if (!a.ok() || a.positional().size() != 2) {
        err() << (a.ok() ? QStringLiteral("Uso: sicomgen compara ANTIGO.ZIP NOVO.ZIP") : a.error()) << Qt::endl;
        return BadArguments;
    }
    QString erro;
    const std::optional<ConteudoRemessa> antiga = leRemessa(a.positional()[0], &erro);
    // The second remittance is read only when the first was, so erro holds the message of
    // whichever read failed first.
    const std::optional<ConteudoRemessa> nova = antiga ? leRemessa(a.positional()[1], &erro) : std::nullopt;
    if (!antiga || !nova) {
        err() << "[ERRO] " << erro << Qt::endl;
        return Failed;
    }
    // The kind says which layouts name the fields; a folder is taken as a
    // monthly remittance.
    int tipo = AcompanhamentoMensal;
    if (const auto id = identidadePeloNome(a.positional()[1]))
        tipo = id->tipo;
    else if (const auto idAntiga = identidadePeloNome(a.positional()[0]))
        tipo = idAntiga->tipo;
    const std::vector<DiferencaArquivo> difs = comparaRemessas(*antiga, *nova, tipo);
    if (difs.empty()) {
        out() << "As remessas são iguais." << Qt::endl;
        return Ok;
    }
    for (const DiferencaArquivo& d : difs) {
        if (d.soNoAntigo) {
            out() << d.arquivo << ": só na remessa antiga" << Qt::endl;
            continue;
        }
        if (d.soNoNovo) {
            out() << d.arquivo << ": só na remessa nova" << Qt::endl;
            continue;
        }
        int incluidos = 0, excluidos = 0, alterados = 0;
        for (const DiferencaRegistro& r : d.registros)
            (r.tipo == DiferencaRegistro::Incluido ? incluidos : r.tipo == DiferencaRegistro::Excluido ? excluidos : alterados)++;
        out() << QStringLiteral("%1: %2 incluído(s), %3 excluído(s), %4 alterado(s)").arg(d.arquivo).arg(incluidos).arg(excluidos).arg(alterados)
              << Qt::endl;
        for (const DiferencaRegistro& r : d.registros) {
            switch (r.tipo) {
            case DiferencaRegistro::Incluido:
                out() << QStringLiteral("  + linha %1 (registro %2): %3").arg(r.linhaNova).arg(r.tipoRegistro, r.linha) << Qt::endl;
                break;
            case DiferencaRegistro::Excluido:
                out() << QStringLiteral("  - linha %1 (registro %2): %3").arg(r.linhaAntiga).arg(r.tipoRegistro, r.linha) << Qt::endl;
                break;
            case DiferencaRegistro::Alterado:
                out() << QStringLiteral("  ~ linha %1 -> %2 (registro %3, %4): %5")
                             .arg(r.linhaAntiga)
                             .arg(r.linhaNova)
                             .arg(r.tipoRegistro, r.chave, r.campos.join(QStringLiteral("; ")))
                      << Qt::endl;
                break;
            }
        }
    }
    // Any difference ends with ValidationErrors, so a script can tell equal remittances, which
    // give Ok, from differing ones.
    return ValidationErrors;
}

} // namespace sicom::cli
