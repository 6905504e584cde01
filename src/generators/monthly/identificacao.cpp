// IDE, PESSOA, ORGAO and CONSOR: the identification of the monthly remittance,
// the persons registered or changed in the month, the organ with its
// responsible persons, and the consortia.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "format/helpers.h"

namespace sicom {
namespace {

// IDE has no record type: one line per client record.
const LayoutRegistro kIde{"", {
    {"codMunicipio", "TF", 5},
    {"cnpjMunicipio", "SP", 14},
    {"codOrgao", "TF", 2},
    {"tipoOrgao", "TF", 2},
    {"exercicioReferencia", "IN", 4},
    {"mesReferencia", "IN", 2},
    {"dataGeracao", "DS", 8},
    {"codControleRemessa", "ST", 20},
}};

} // namespace

void AcompMens_IDE(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa")))
        return;
    const RemittanceSession& s = e.sessao();
    Consulta& cliente = e.AbreConsulta(QStringLiteral("select * from cadcli"));

    // One read of the entities gives both the municipality (TIPO 1) and the chosen entity.
    QString cnpjMunicipio, nomeEntidade;
    int tipoEntidade = 0;
    bool municipio = false, entidade = false;
    db::ResultSet ent = e.AbreConsultaAux(QStringLiteral("SELECT * FROM TABEMPRESA "));
    while (ent.next()) {
        if (!municipio && ent["TIPO"].toInt() == 1) {
            cnpjMunicipio = SoNumeros(ent["CGC"].toText());
            municipio = true;
        }
        if (!entidade && ent["EMPRESA"].toInt() == s.CodEntidade) {
            tipoEntidade = int(ent["TIPO"].toInt());
            nomeEntidade = ent["NOME"].toText();
            entidade = true;
        }
    }
    const QString tipoOrgao = e.CodigoTipoOrgao(tipoEntidade, nomeEntidade);
    const QString dataGeracao = db::dateToText(e.agora().date());

    const QString resolverTela = QStringLiteral("VERIFICAR NA TELA DE GERAÇÃO DOS ARQUIVOS. ENTIDADE:  ") + nomeEntidade;
    if (s.CodMunicipio.isEmpty())
        e.RegistraErro(QStringLiteral("CÓDIGO TRIBUNAL DO MUNICIPIO"), QStringLiteral("NÃO ENCONTRADO"), resolverTela);
    if (cnpjMunicipio.isEmpty())
        e.RegistraErro(QStringLiteral("CNPJ DA ENTIDADE"), QStringLiteral("NÃO ENCONTRADO"),
                       QStringLiteral("INFORMAR EM: MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. "
                                      "ENTIDADE:  ") + nomeEntidade);
    if (s.DataGeracao.isEmpty())
        e.RegistraErro(QStringLiteral("DATA"), QStringLiteral("NÃO ENCONTRADO NO COMPUTADOR LOCAL"), resolverTela);

    while (!cliente.Eof()) {
        e.GravaRegistro(kIde, {s.CodMunicipio, cnpjMunicipio, s.CodOrgao, tipoOrgao, s.AnoExercicio, s.MesReferencia, dataGeracao,
                               QString()});
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

void AcompMens_PESSOA(MotorGeracao&) {}
void AcompMens_ORGAO(MotorGeracao&) {}
void AcompMens_CONSOR(MotorGeracao&) {}

} // namespace sicom
