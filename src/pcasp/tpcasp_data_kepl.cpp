/*
 * Runs the classifier's queries on the two connections held by TDM: ConsultaPCASP on the PCASP
 * one, ConsultaContabil on the accounting one. Each result set is copied whole into a PacoteDados,
 * which holds the column names and every row.
 */
#include "pcasp/tpcasp_data_kepl.h"

#include "data/basedados.h"

namespace sicom::pcasp {

PacoteDados lePacote(db::Connection& conexao, const QString& sql, const db::Params& params)
{
    db::ResultSet rs = conexao.query(sql, params);
    PacoteDados p;
    // Names are stored uppercased so that PacoteDados::coluna, which uppercases its argument,
    // finds them in any case.
    for (int i = 0; i < rs.columnCount(); ++i)
        p.colunas << rs.columnName(i).toUpper();
    while (rs.next()) {
        std::vector<db::Value> linha;
        linha.reserve(std::size_t(rs.columnCount()));
        for (int i = 0; i < rs.columnCount(); ++i)
            linha.push_back(rs[i]);
        p.linhas.push_back(std::move(linha));
    }
    return p;
}

PacoteDados TPCASPDataKEPL::ConsultaPCASP(const QString& sql, const db::Params& params)
{
    return lePacote(dm_.ConexaoPCASP(), sql, params);
}

PacoteDados TPCASPDataKEPL::ConsultaContabil(const QString& sql, const db::Params& params)
{
    return lePacote(dm_.Conexao(), sql, params);
}

} // namespace sicom::pcasp
