/*
 * Loads and saves the screen's remembered choices as keys of one ini section, falling back to each
 * field's default when a value cannot be read. load starts from a fresh ParametrosTCEMG, save
 * writes the eight keys over the file's existing contents, and caminho finds the file in the
 * installation's data folder.
 */
#include "engine/parametros.h"

#include "config/ini_file.h"

#include <optional>

namespace sicom {

namespace {

const QString KeyMunicipio = QStringLiteral("MUNICIPIO");
const QString KeyCaminho = QStringLiteral("CAMINHO");
const QString KeyEntidade = QStringLiteral("ENTIDADE");
const QString KeyMes = QStringLiteral("MES");
const QString KeyTipoDoc = QStringLiteral("TIPODOC");
const QString KeyTipoLrf = QStringLiteral("TIPOLRF");
const QString KeyChLicitacao = QStringLiteral("CHLICITACAO");
const QString KeyAnteriores = QStringLiteral("ANTERIORES");

std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    // The whole trimmed text must be a base-10 integer: " 12 " gives 12, while "12a" or an empty
    // value gives nothing and the default applies.
    const int valor = texto.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

int leInteiro(const config::IniFile& ini, const QString& chave, int padrao)
{
    return inteiro(ini.value(SecaoParametros, chave)).value_or(padrao);
}

bool leVerdade(const config::IniFile& ini, const QString& chave, bool padrao)
{
    const QString texto = ini.value(SecaoParametros, chave).trimmed();
    // Integers are tried first, so "2" and "-1" are true and "0" false; only then are the words
    // true and false compared.
    if (const std::optional<int> valor = inteiro(texto))
        return *valor != 0;
    if (texto.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (texto.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    return padrao;
}

} // namespace

bool ParametrosTCEMG::load(const QString& caminho)
{
    *this = ParametrosTCEMG{};
    config::IniFile ini;
    if (!ini.load(caminho))
        return false;
    Municipio = leInteiro(ini, KeyMunicipio, Municipio);
    Caminho = ini.value(SecaoParametros, KeyCaminho, Caminho);
    Entidade = ini.value(SecaoParametros, KeyEntidade, Entidade);
    Mes = leInteiro(ini, KeyMes, Mes);
    TipoDoc = leInteiro(ini, KeyTipoDoc, TipoDoc);
    TipoLRF = leInteiro(ini, KeyTipoLrf, TipoLRF);
    ChLicitacao = leVerdade(ini, KeyChLicitacao, ChLicitacao);
    Anteriores = ini.value(SecaoParametros, KeyAnteriores, Anteriores);
    return true;
}

void ParametrosTCEMG::save(const QString& caminho) const
{
    // Starting from the file as it is keeps keys and comments of others.
    config::IniFile ini;
    ini.load(caminho);
    ini.setValue(SecaoParametros, KeyMunicipio, QString::number(Municipio));
    ini.setValue(SecaoParametros, KeyCaminho, Caminho);
    ini.setValue(SecaoParametros, KeyEntidade, Entidade);
    ini.setValue(SecaoParametros, KeyMes, QString::number(Mes));
    ini.setValue(SecaoParametros, KeyTipoDoc, QString::number(TipoDoc));
    ini.setValue(SecaoParametros, KeyTipoLrf, QString::number(TipoLRF));
    // Stored as "1" or "0", which leVerdade reads back through its integer branch.
    ini.setValue(SecaoParametros, KeyChLicitacao, ChLicitacao ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(SecaoParametros, KeyAnteriores, Anteriores);
    ini.save(caminho);
}

QString ParametrosTCEMG::caminho(const config::ConfigContext& contexto)
{
    return config::findFileNoCase(config::ResolvePasta(contexto, QStringLiteral("D")), ArquivoParametros);
}

} // namespace sicom
